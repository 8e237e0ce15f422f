"""The fonts the page and layout checks measure in, as the font configuration hands
them to the office: a workbook names Calibri, which Carlito stands in for with the same
metrics, and the live document's standard font is Liberation Sans. Another font put in
their place gives other widths and other pages, so the checks stop at once and say
which font came instead, rather than report faults of the layout."""

import subprocess

EXPECTED = {"Calibri": "Carlito", "Liberation Sans": "Liberation Sans"}


def substitute(name):
    """The family the font configuration gives for `name`."""
    try:
        return subprocess.run(["fc-match", "-f", "%{family[0]}", name], capture_output=True,
                              text=True, timeout=30, check=True).stdout
    except (OSError, subprocess.SubprocessError) as error:
        raise SystemExit(f"fonts: fc-match could not be asked ({error}); "
                         "run scripts/install-deps.sh")


def faults(expected=EXPECTED, match=substitute):
    return [f"fonts: the font configuration gives {got!r} for {asked!r}, not {wanted!r}; "
            f"the layout is measured in {wanted} (run scripts/install-deps.sh)"
            for asked, wanted in expected.items()
            for got in [match(asked)] if got != wanted]


def require_expected_fonts():
    found = faults()
    if found:
        raise SystemExit("\n".join(found))
