#!/usr/bin/env python3
"""Reads back `kwexport customers --format xlsx` with openpyxl (a reader that
is not the writer) and compares every cell with the customer file's bytes,
decoded on their own by kwexport_customers.py: texts as text cells (codes,
zips and telephone numbers with their leading zeros, a name beginning with
"=" never a formula), amounts as numbers shown with two decimals, dates as
dates; a bold header row frozen in place. Usage:
kwexport_xlsx.py XLSX CUSTOMER_FILE RECORD_LENGTH"""
import datetime
import sys
from decimal import Decimal

import openpyxl

sys.path.insert(0, __import__("os").path.dirname(__file__))
from kwexport_customers import LAYOUT, date, number, text  # noqa: E402

COUNTS = {"YtdPieces", "PtdPieces", "Spare2"}


def fail(message):
    sys.exit(message)


def expected(name, kind, raw):
    """The cell's value and type as the workbook must hold them."""
    if kind == "t":
        t = text(raw)
        return (t, "s") if t else (None, None)
    if kind == "d":
        t = date(raw)
        if not t:
            return None, None
        try:
            return datetime.datetime.strptime(t, "%Y-%m-%d"), "d"
        except ValueError:
            return t, "s"  # a stored text that is not a date stays text
    return Decimal(number(raw)), "n"


def main():
    path, data_path, length = sys.argv[1], sys.argv[2], int(sys.argv[3])
    data = open(data_path, "rb").read()
    records = [data[i:i + length] for i in range(0, len(data) - length + 1, length)]
    book = openpyxl.load_workbook(path)
    if book.sheetnames != ["customers"]:
        fail("sheets %s" % book.sheetnames)
    sheet = book["customers"]
    header = [c.value for c in sheet[1]]
    if header != ["Record"] + [name for name, _, _, _ in LAYOUT]:
        fail("the header row is not the field names: %s" % header)
    if not all(c.font.b for c in sheet[1]):
        fail("the header row is not bold")
    if sheet.freeze_panes != "A2":
        fail("the header row is not frozen: %s" % sheet.freeze_panes)
    live = [n + 1 for n, r in enumerate(records) if r[0:11].strip(b" \0")]
    rows = list(sheet.iter_rows(min_row=2))
    seen = sorted(int(row[0].value) for row in rows)
    if seen != live:
        fail("exported records %s..., customers %s..." % (seen[:5], live[:5]))
    leading_zeros = formula_like = 0
    for row in rows:
        record = records[int(row[0].value) - 1]
        for (name, pos, width, kind), cell in zip(LAYOUT, row[1:]):
            want, want_type = expected(name, kind, record[pos - 1:pos - 1 + width])
            where = "record %s %s" % (row[0].value, name)
            if want is None:
                if cell.value not in (None, ""):
                    fail("%s: %r where the record holds nothing" % (where, cell.value))
                continue
            if cell.data_type != want_type:
                fail("%s: cell type %s, wanted %s (%r)" % (where, cell.data_type, want_type, cell.value))
            got = cell.value
            if want_type == "n":
                if Decimal(repr(got)).quantize(Decimal("0.000001")) != want.quantize(Decimal("0.000001")):
                    fail("%s: %r, stored %s" % (where, got, want))
                wanted_format = "General" if name in COUNTS else "0.00"
                if cell.number_format != wanted_format:
                    fail("%s: shown as %s, wanted %s" % (where, cell.number_format, wanted_format))
            elif got != want:
                fail("%s: %r, stored %r" % (where, got, want))
            if want_type == "s" and want[:1] == "0" and want.isdigit():
                leading_zeros += 1
            if want_type == "s" and want[:1] in "=+-@":
                formula_like += 1
    print("%d customers, every cell equal; %d texts with leading zeros, %d beginning with = + - @"
          % (len(rows), leading_zeros, formula_like))


main()
