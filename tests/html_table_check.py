#!/usr/bin/env python3
"""Reads an HTML page (Latin-1 bytes) with Python's HTML parser and checks that it is sound HTML:
every element closed in order (names compared case-insensitively), only the elements of a table
page, text only where it belongs. Prints "ok" or "error: ..." lines, then one line per table
row: its cells' texts (character references resolved) as hex of their Latin-1 bytes, "-" for an
empty cell."""
import sys
from html.parser import HTMLParser

ALLOWED = {"html", "body", "center", "h1", "br", "table", "tr", "th", "td"}
VOID = {"br"}


class Page(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []
        self.errors = []
        self.rows = []
        self.cell = None

    def handle_starttag(self, tag, attrs):
        if tag not in ALLOWED:
            self.errors.append("element not expected: " + tag)
        if tag in ("td", "th"):
            if not self.stack or self.stack[-1] != "tr":
                self.errors.append("cell outside a row")
            self.cell = ""
        if tag == "tr":
            if not self.stack or self.stack[-1] != "table":
                self.errors.append("row outside a table")
            self.rows.append([])
        if tag not in VOID:
            self.stack.append(tag)

    def handle_startendtag(self, tag, attrs):
        self.errors.append("self-closing element: " + tag)

    def handle_endtag(self, tag):
        if tag in VOID:
            self.errors.append("end of a void element: " + tag)
            return
        if not self.stack or self.stack[-1] != tag:
            self.errors.append("end of %s while %s is open" % (tag, self.stack[-1] if self.stack else "nothing"))
            return
        self.stack.pop()
        if tag in ("td", "th"):
            self.rows[-1].append(self.cell)
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data
        elif data.strip() and self.stack and self.stack[-1] in ("table", "tr"):
            self.errors.append("text between table cells: " + repr(data))

    def handle_comment(self, data):
        self.errors.append("comment in the page")

    def handle_decl(self, decl):
        self.errors.append("declaration in the page")

    def unknown_decl(self, data):
        self.errors.append("unknown declaration")

    def handle_pi(self, data):
        self.errors.append("processing instruction")


def main():
    with open(sys.argv[1], "rb") as f:
        raw = f.read()
    page = Page()
    page.feed(raw.decode("latin-1"))
    page.close()
    if page.stack:
        page.errors.append("left open: " + " ".join(page.stack))
    for e in page.errors:
        print("error: " + e)
    if not page.errors:
        print("ok")
    for row in page.rows:
        print(" ".join(c.encode("latin-1").hex() or "-" for c in row))


main()
