"""The help pages as Linux has them, beside the built window: nothing of Windows alone
(the Excel sections, --excel, the markers that fence them) and no link to a page or a
place on a page that is not there.

    check_help_pages.py HELP_FOLDER"""

import pathlib
import re
import sys


def main():
    folder = pathlib.Path(sys.argv[1])
    pages = {page.name: page.read_text(encoding="utf-8") for page in folder.glob("*.htm")}
    faults = []
    if "index.htm" not in pages:
        faults.append("no index.htm")
    anchors = {name: set(re.findall(r'\bid="([^"]+)"', text)) for name, text in pages.items()}
    for name, text in pages.items():
        for left in ("<!--windows-->", "<!--/windows-->", "--excel", 'id="excel"'):
            if left in text:
                faults.append(f"{name}: {left!r} on Linux")
        for target in re.findall(r'\bhref="([^"#:]*)(?:#([^"]*))?"', text):
            page, anchor = target[0] or name, target[1]
            if page.endswith(".css"):
                continue
            if page not in pages:
                faults.append(f"{name}: a link to {page}, which is missing")
            elif anchor and anchor not in anchors[page]:
                faults.append(f"{name}: a link to {page}#{anchor}, which is missing")
    for fault in faults:
        print(fault)
    print(f"{len(pages)} pages, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
