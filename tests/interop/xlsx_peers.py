#!/usr/bin/python3
# A workbook written by mavix-cli, read by the peers that are installed:
#   LibreOffice (soffice --headless, made to recalculate every formula on loading) and
#   Gnumeric (ssconvert --recalc) must show the values mavix-cli computes;
#   openpyxl must find the formulas, column widths and borders written.
# Usage: tests/interop/xlsx_peers.py path/to/mavix-cli
# Exits 0 when every check passed, 1 on a difference, 77 when no peer is installed.
import csv
import io
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

T = "\b"  # the text mark of a cell
N = "\t"  # the number mark

# Row by row: the stored cell texts of the worksheet (A..G).
ROWS = [
    [T + "品名", T + "数量", T + "単価", T + "金額", T + "式", T + "判定", "=SUM(C:C)"],
    [T + "東京", N + "12", N + "1234.5", "=B2*C2", "=MOD(B2,5)", "=INT(-C2/7)", "=A2+1"],
    [T + "大阪", N + "-7", N + "980.25", "=B3*C3", "=MOD(B3,5)", "=ROUND(C3/3,1)", "=-2^2+2^3^2"],
    [T + "名古屋", N + "3", N + "0.1", "=B4*C4", "=MOD(7.6,-3)", "=ABS(B3)*2^-1", "=1/0"],
    [T + "合計", "=SUM(B2:B4)", "=SUM(C2:C4)", "=SUM(D2:D4)", '=COUNTIF(A1:A4,"東京")',
     '=SUMIF(A2:A4,"大阪",B2:B4)', "=COUNT(A1:D4)+COUNTA(A1:G4)"],
]
# What the workbook's formulas must read, as openpyxl gives them.
FORMULAS = {
    "D2": "=B2*C2",
    "E2": "=ROUND(B2,0)-ROUND(5,0)*TRUNC(ROUND(B2,0)/ROUND(5,0))",
    "F2": "=TRUNC(-C2/7)",
    "G2": "=N(A2)+1",
    "G3": "=-(2^2)+2^(3^2)",
    "F4": "=ABS(B3)*2^-1",
    "G4": "=1/0",
    "G1": "=SUM(C:C)",
    "E5": '=COUNTIF(A1:A4,"東京")',
    "F5": '=SUMIF(A2:A4,"大阪",B2:B4)',
}
# Column formats (width, decimals, thousands, align) and ruled lines of the worksheet.
COLUMNS = ["C 1,12,0,-1,0", "C 2,6,0,0,1", "C 3,10,2,-1,2", "C 4,14,0,-2,0"]
LINES = ["    1,00000030,00000030,00000030,00000030,0,0,0",   # thick black bottom edges
         "    5,19000000,00004C00,0,0,0,0,0"]                 # thin red left, dashed blue top


def worksheet():
    lines = ["[Mavix],4.00", "Size,26,20", "Area,7,5", "Move,1,1"] + COLUMNS + ["Top,0", "Data"]
    for row in ROWS:
        lines.append(",".join('"' + t.replace('"', "\a") + '"' if "," in t else t for t in row))
    return "\r\n".join(lines + ["Lines"] + LINES + ["LinesEnd"]) + "\r\n"


def mavix_values(cli, mvx):
    cells = [f"{chr(65 + c)}{r + 1}" for r in range(len(ROWS)) for c in range(7)]
    out = subprocess.run([cli, "cells", mvx] + cells, check=True, capture_output=True,
                         text=True).stdout
    values = {}
    for line in out.splitlines():
        name, value, shown = line.split("\t")
        values[name] = value if ROWS[int(name[1:]) - 1][ord(name[0]) - 65].startswith(("=", N)) \
            else shown.strip()
    return values


ERRORS = {"#０割?": "#DIV/0!"}


def same(expected, got):
    if expected in ERRORS:
        return got.startswith(ERRORS[expected]) or got == "Err:532"  # LibreOffice's #DIV/0!
    try:
        return math.isclose(float(expected), float(got), rel_tol=1e-9, abs_tol=1e-9)
    except ValueError:
        return expected == got


def compare(peer, values, table):
    failures = 0
    for r, row in enumerate(table[: len(ROWS)]):
        for c in range(7):
            name = f"{chr(65 + c)}{r + 1}"
            got = row[c] if c < len(row) else ""
            if not same(values[name], got):
                print(f"{peer}: {name} is {got!r}, mavix-cli computes {values[name]!r}")
                failures += 1
    print(f"{peer}: {'same values' if failures == 0 else str(failures) + ' differences'}")
    return failures


def stale(book, target):
    """The workbook with every cached formula result replaced by 999: a peer that shows
    the right values has recalculated."""
    with zipfile.ZipFile(book) as zin, zipfile.ZipFile(target, "w") as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            if item.filename == "xl/worksheets/sheet1.xml":
                data = re.sub(rb"(</f><v>)[^<]*(</v>)", rb"\g<1>999\g<2>", data)
            zout.writestr(item, data)


def libreoffice(tmp, book):
    profile = os.path.join(tmp, "profile")
    os.makedirs(os.path.join(profile, "user"))
    with open(os.path.join(profile, "user", "registrymodifications.xcu"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<oor:items xmlns:oor="http://openoffice.org/2001/registry" '
                'xmlns:xs="http://www.w3.org/2001/XMLSchema">\n'
                '<item oor:path="/org.openoffice.Office.Calc/Formula/Load">'
                '<prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>\n'
                "</oor:items>\n")
    out = os.path.join(tmp, "lo")
    # Comma, double quote, UTF-8, from line 1, values as stored (not as shown).
    subprocess.run(["soffice", "-env:UserInstallation=file://" + profile, "--headless",
                    "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false",
                    "--outdir", out, book], check=True, capture_output=True)
    with open(os.path.join(out, os.path.splitext(os.path.basename(book))[0] + ".csv"),
              encoding="utf-8") as f:
        return list(csv.reader(f))


def gnumeric(tmp, book):
    target = os.path.join(tmp, "gnumeric.csv")
    subprocess.run(["ssconvert", "--recalc", "--export-type=Gnumeric_stf:stf_assistant",
                    "-O", "separator=, format=raw", book, target], check=True, capture_output=True)
    with open(target, encoding="utf-8") as f:
        return list(csv.reader(f))


def openpyxl_checks(book):
    import openpyxl
    failures = 0
    ws = openpyxl.load_workbook(book).active
    for name, formula in FORMULAS.items():
        if ws[name].value != formula:
            print(f"openpyxl: {name} holds {ws[name].value!r}, not {formula!r}")
            failures += 1
    for letter, wid in zip("ABCD", (12, 6, 10, 14)):
        width = ws.column_dimensions[letter].width
        if abs(width - (wid + 5 / 7)) > 0.01:
            print(f"openpyxl: column {letter} is {width} wide, not {wid} characters")
            failures += 1
    checks = [("A1", "bottom", "thick", "FF000000"), ("D1", "bottom", "thick", "FF000000"),
              ("A5", "left", "thin", "FFFF0000"), ("B5", "top", "dashed", "FF0000FF")]
    for name, side, style, color in checks:
        border = getattr(ws[name].border, side)
        # Black may be written as the automatic colour.
        rgb = border.color.rgb if border.color is not None and border.color.type == "rgb" \
            else "FF000000"
        if border.style != style or rgb != color:
            print(f"openpyxl: {name} {side} is {border.style} {rgb}")
            failures += 1
    if ws["C2"].number_format != "#,##0.00" or ws["D2"].number_format != '"¥"#,##0':
        print(f"openpyxl: formats {ws['C2'].number_format!r} {ws['D2'].number_format!r}")
        failures += 1
    print(f"openpyxl: {'same formulas, widths and borders' if failures == 0 else str(failures) + ' differences'}")
    return failures


def main():
    cli = os.path.abspath(sys.argv[1])
    peers = [p for p in ("soffice", "ssconvert") if shutil.which(p)]
    try:
        import openpyxl  # noqa: F401
        peers.append("openpyxl")
    except ImportError:
        pass
    if not peers:
        print("no peer installed")
        return 77
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        mvx = os.path.join(tmp, "sheet.mvx")
        with open(mvx, "w", encoding="utf-8") as f:
            f.write(worksheet())
        book = os.path.join(tmp, "book.xlsx")
        subprocess.run([cli, "convert", mvx, book], check=True)
        values = mavix_values(cli, mvx)
        recalculated = os.path.join(tmp, "stale.xlsx")
        stale(book, recalculated)
        if "soffice" in peers:
            failures += compare("LibreOffice", values, libreoffice(tmp, recalculated))
        if "ssconvert" in peers:
            failures += compare("Gnumeric", values, gnumeric(tmp, recalculated))
        if "openpyxl" in peers:
            failures += openpyxl_checks(book)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
