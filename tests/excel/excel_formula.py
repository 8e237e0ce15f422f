"""The formulas a workbook's sheets hold, evaluated as Excel evaluates them, for the
tests that read the stand-in's cells: the stand-in keeps a formula as the text it was
given and computes nothing, so its results are found here, from its own cells.

Only what the summary and its statistics use: numbers, texts in double quotes, cell
and range references (A1 or $A$1, on a sheet of their own as 'Name'!), the operators
+ - * / and the comparisons, and the functions AVERAGE, COUNTA, IF, ISNUMBER, ROWS, SUM
and SUMPRODUCT. Excel's rules as its documentation gives them:
- an empty cell is 0 for arithmetic and "" against a text; texts compare with letter
  case ignored; a number is never equal to a text;
- TRUE and FALSE are 1 and 0 in arithmetic, but SUMPRODUCT takes every entry that is
  not a number (truth values and texts included) as 0, which is why "--" and "*1" turn
  comparisons into numbers there;
- COUNTA counts the cells that are not empty, SUM and AVERAGE the numbers of a range;
- a division by zero, and AVERAGE of no numbers, is #DIV/0!, and an error goes on
  through everything computed from it.

    book = Workbook({"Сводка": {(5, 1): "9А", ...}, "Статистика": {(3, 2): "=ROWS(...)"}})
    book.value("Статистика", 3, 2)
"""

import re

DIV0 = "#DIV/0!"
VALUE = "#VALUE!"
ERRORS = {DIV0, VALUE, "#N/A", "#NAME?", "#REF!", "#NUM!", "#NULL!"}


class Error(str):
    """An error value (#DIV/0! and the like), apart from a text of the same letters."""


def column_number(letters):
    number = 0
    for letter in letters.upper():
        number = number * 26 + ord(letter) - ord("A") + 1
    return number


TOKEN = re.compile(r"""
    (?P<space>\s+)
  | (?P<number>\d+(\.\d+)?([eE][+-]?\d+)?)
  | (?P<text>"([^"]|"")*")
  | (?P<reference>(('([^']|'')+'|[A-Za-z_][\w.]*)!)?\$?[A-Za-z]{1,3}\$?\d+(:\$?[A-Za-z]{1,3}\$?\d+)?)
  | (?P<function>[A-Za-z][A-Za-z0-9.]*(?=\())
  | (?P<operator><>|<=|>=|[-+*/=<>(),:])
""", re.VERBOSE)

CELL = re.compile(r"\$?([A-Za-z]{1,3})\$?(\d+)")


def tokens(formula):
    found, at = [], 0
    while at < len(formula):
        match = TOKEN.match(formula, at)
        if match is None:
            raise ValueError(f"cannot read {formula!r} at {at}: {formula[at:]!r}")
        kind = match.lastgroup
        if kind != "space":
            found.append((kind, match.group(kind)))
        at = match.end()
    return found


class Range:
    def __init__(self, sheet, first, last):
        self.sheet = sheet
        (self.top, self.left), (self.bottom, self.right) = (
            (min(first[0], last[0]), min(first[1], last[1])),
            (max(first[0], last[0]), max(first[1], last[1])))

    def places(self):
        return [(row, column) for row in range(self.top, self.bottom + 1)
                for column in range(self.left, self.right + 1)]


def is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def is_error(value):
    return isinstance(value, Error)


class Workbook:
    def __init__(self, sheets):
        """`sheets`: name -> {(row, column): value}; a value is a number, a truth value,
        a text (a formula when it starts with "=" and is longer), or an Error."""
        self.sheets = sheets
        self.results = {}

    def value(self, sheet, row, column):
        """What the cell shows: its value, or its formula's result (None: empty)."""
        content = self.sheets.get(sheet, {}).get((row, column))
        if not (isinstance(content, str) and not is_error(content) and
                content.startswith("=") and len(content) > 1):
            return None if content == "" else content
        key = (sheet, row, column)
        if key not in self.results:
            self.results[key] = Error("#REF!")  # a cycle, should one come
            self.results[key] = self.scalar(Formula(self, sheet, content[1:]).evaluate())
        return self.results[key]

    def values(self, reference):
        return [self.value(reference.sheet, row, column) for row, column in reference.places()]

    def scalar(self, value):
        """A single value: a range of one cell is that cell."""
        if isinstance(value, Range):
            found = self.values(value)
            return found[0] if len(found) == 1 else Error(VALUE)
        if isinstance(value, list):
            return value[0] if len(value) == 1 else Error(VALUE)
        return value


class Formula:
    def __init__(self, book, sheet, text):
        self.book, self.sheet, self.tokens, self.at = book, sheet, tokens(text), 0

    def evaluate(self):
        result = self.comparison()
        if self.at != len(self.tokens):
            raise ValueError(f"unread rest of the formula: {self.tokens[self.at:]}")
        return result

    # Parsing, from the loosest operator to the tightest.
    def peek(self):
        return self.tokens[self.at] if self.at < len(self.tokens) else (None, None)

    def take(self, wanted=None):
        token = self.peek()
        if wanted is not None and token[1] != wanted:
            raise ValueError(f"{wanted!r} expected, found {token}")
        self.at += 1
        return token

    def level(self, operators, tighter, operation):
        """Operands of `tighter` joined left to right by any of `operators`."""
        left = tighter()
        while self.peek()[1] in operators:
            operator = self.take()[1]
            right = self.arrays(tighter())
            left = elementwise(lambda a, b: operation(operator, a, b), self.arrays(left), right)
        return left

    def comparison(self):
        return self.level(("=", "<>", "<", ">", "<=", ">="), self.additive, compare)

    def additive(self):
        return self.level(("+", "-"), self.term, arithmetic)

    def term(self):
        return self.level(("*", "/"), self.unary, arithmetic)

    def unary(self):
        if self.peek()[1] in ("-", "+"):
            operator = self.take()[1]
            operand = self.arrays(self.unary())
            return elementwise(lambda a, _: arithmetic(operator, 0, a), operand, operand)
        return self.primary()

    def primary(self):
        kind, text = self.take()
        if kind == "number":
            return float(text)
        if kind == "text":
            return text[1:-1].replace('""', '"')
        if kind == "reference":
            return self.reference(text)
        if kind == "function":
            self.take("(")
            arguments = []
            if self.peek()[1] != ")":
                arguments.append(self.comparison())
                while self.peek()[1] == ",":
                    self.take()
                    arguments.append(self.comparison())
            self.take(")")
            return self.call(text.upper(), arguments)
        if text == "(":
            inner = self.comparison()
            self.take(")")
            return inner
        raise ValueError(f"unexpected {text!r}")

    def reference(self, text):
        sheet = self.sheet
        if "!" in text:
            name, text = text.rsplit("!", 1)
            sheet = name[1:-1].replace("''", "'") if name.startswith("'") else name
        ends = [CELL.fullmatch(end) for end in text.split(":")]
        places = [(int(end.group(2)), column_number(end.group(1))) for end in ends]
        return Range(sheet, places[0], places[-1])

    def arrays(self, value):
        """A range as the list of its values; anything else as it is."""
        return self.book.values(value) if isinstance(value, Range) else value

    def call(self, name, arguments):
        book = self.book
        if name == "ROWS":
            (reference,) = arguments
            return float(reference.bottom - reference.top + 1)
        if name == "COUNTA":
            return float(sum(1 for argument in arguments for value in flat(self.arrays(argument))
                             if value is not None))
        if name in ("SUM", "AVERAGE"):
            numbers = []
            for argument in arguments:
                for value in flat(self.arrays(argument)):
                    if is_error(value):
                        return value
                    if is_number(value):
                        numbers.append(value)
                    elif not isinstance(argument, Range) and isinstance(value, bool):
                        numbers.append(float(value))  # typed in as an argument
            if name == "SUM":
                return float(sum(numbers))
            return sum(numbers) / len(numbers) if numbers else Error(DIV0)
        if name == "ISNUMBER":
            (argument,) = arguments
            value = self.arrays(argument)
            return [is_number(v) for v in value] if isinstance(value, list) else is_number(value)
        if name == "IF":
            condition = book.scalar(arguments[0])
            if is_error(condition):
                return condition
            if isinstance(condition, str):
                return Error(VALUE)
            chosen = arguments[1] if condition else (arguments[2] if len(arguments) > 2 else False)
            return book.scalar(chosen)
        if name == "SUMPRODUCT":
            lists = [flat(self.arrays(argument)) for argument in arguments]
            if len({len(values) for values in lists}) != 1:
                return Error(VALUE)
            total = 0.0
            for entries in zip(*lists):
                for value in entries:
                    if is_error(value):
                        return value
                product = 1.0
                for value in entries:
                    product *= value if is_number(value) else 0.0
                total += product
            return total
        raise ValueError(f"a function this evaluator does not know: {name}")


def flat(value):
    return value if isinstance(value, list) else [value]


def elementwise(operation, left, right):
    if isinstance(left, list) or isinstance(right, list):
        lefts, rights = flat(left), flat(right)
        if len(lefts) == 1:
            lefts = lefts * len(rights)
        if len(rights) == 1:
            rights = rights * len(lefts)
        if len(lefts) != len(rights):
            return Error(VALUE)
        return [operation(a, b) for a, b in zip(lefts, rights)]
    return operation(left, right)


def arithmetic(operator, a, b):
    for value in (a, b):
        if is_error(value):
            return value
    numbers = []
    for value in (a, b):
        if value is None:
            numbers.append(0.0)
        elif isinstance(value, bool):
            numbers.append(float(value))
        elif is_number(value):
            numbers.append(float(value))
        else:
            return Error(VALUE)  # a text that is no number (ours never are)
    x, y = numbers
    if operator == "+":
        return x + y
    if operator == "-":
        return x - y
    if operator == "*":
        return x * y
    return Error(DIV0) if y == 0 else x / y


def compare(operator, a, b):
    for value in (a, b):
        if is_error(value):
            return value
    # An empty cell takes the kind of what it is compared with.
    if a is None:
        a = "" if isinstance(b, str) else False if isinstance(b, bool) else 0.0
    if b is None:
        b = "" if isinstance(a, str) else False if isinstance(a, bool) else 0.0
    # Numbers before texts before truth values; texts without letter case.
    rank = lambda v: 2 if isinstance(v, bool) else 1 if isinstance(v, str) else 0
    key_a = (rank(a), a.lower() if isinstance(a, str) else a)
    key_b = (rank(b), b.lower() if isinstance(b, str) else b)
    return {"=": key_a == key_b, "<>": key_a != key_b, "<": key_a < key_b,
            ">": key_a > key_b, "<=": key_a <= key_b, ">=": key_a >= key_b}[operator]
