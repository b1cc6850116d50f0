#!/usr/bin/python3
# Makes the workbook fixtures of the tests, once; the files are kept in the tree.
#   tests/testdata/xlsx/make_fixtures.py        (needs python3-openpyxl and LibreOffice)
# openpyxl writes the *-openpyxl.xlsx files; LibreOffice opens the source workbook and saves
# it again with its own writer (*-libreoffice.xlsx), so the same content comes from two
# independent producers. The broken files are made by hand with zipfile.
import os
import shutil
import subprocess
import tempfile
import zipfile

from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Side
from openpyxl.worksheet.pagebreak import Break
from openpyxl.worksheet.header_footer import HeaderFooter

here = os.path.dirname(os.path.abspath(__file__))


def basic(path):
    """Numbers, Japanese texts, formats, lines, formulas in and outside the language."""
    wb = Workbook()
    first = wb.active
    first.title = "表紙"
    first["A1"] = "最初のシート"
    ws = wb.create_sheet("売上")
    rows = [
        ["支店", "数量", "単価", "金額", "日付", "判定"],
        ["東京", 12, 1234.5, "=B2*C2", 46367, '=IF(B2>10,"多","少")'],
        ["大阪", 7, 980, "=B3*C3", 46368.5, '=IF(B3>10,"多","少")'],
        ["名古屋", 3, 15000, "=B4*C4", 46369, "=B4&C4"],
        ["合計", "=SUM(B2:B4)", "=ROUND(AVERAGE(C2:C4),1)", "=SUM(D2:D4)",
         '=COUNTIF(A2:A4,"東京")', "=SUMIF(B2:B4,\">5\",D2:D4)"],
        ["'007", "007", None, "=TRUNC(-2.5)+ABS(-3)", True, "=1/0"],
    ]
    for r, row in enumerate(rows, start=1):
        for c, value in enumerate(row, start=1):
            if value is not None:
                ws.cell(row=r, column=c, value=value)
    ws["A6"].value = "'007"  # a text with an apostrophe in it
    ws["B6"].data_type = "s"
    ws.column_dimensions["A"].width = 12.71
    ws.column_dimensions["B"].width = 8.71
    ws.column_dimensions["D"].width = 14.71
    for r in range(2, 6):
        ws.cell(row=r, column=2).number_format = "#,##0"
        ws.cell(row=r, column=3).number_format = "0.00"
        ws.cell(row=r, column=4).number_format = '"¥"#,##0'
        ws.cell(row=r, column=5).number_format = "yyyy/m/d"
    ws["E3"].number_format = "yyyy/m/d h:mm"
    for r in range(1, 7):
        ws.cell(row=r, column=1).alignment = Alignment(horizontal="center")
        ws.cell(row=r, column=6).alignment = Alignment(horizontal="right")
    thin = Side(style="thin", color="FF0000")
    thick = Side(style="thick", color="000000")
    dashed = Side(style="dashed", color="0000FF")
    for c in range(1, 7):
        ws.cell(row=1, column=c).border = Border(bottom=thick, top=thin)
        ws.cell(row=5, column=c).border = Border(top=dashed)
    ws["A2"].border = Border(left=Side(style="mediumDashDot", color="00B050"))
    ws.merge_cells("G1:H2")
    ws["G1"] = "結合"
    ws.freeze_panes = "A2"
    ws.print_area = "A1:F6"
    ws.row_breaks.append(Break(id=4))
    ws.page_margins.left = 0.5
    ws.page_margins.right = 0.75
    ws.page_margins.top = 1
    ws.page_margins.bottom = 0.25
    ws.oddHeader.center.text = "売上 &P ページ"
    ws.oddHeader.center.font = "IPAGothic,Bold"
    ws.oddHeader.center.size = 14
    ws.oddHeader.left.text = "&F"
    ws.oddFooter.right.text = "&D A&&B"
    ws.print_options.gridLines = True
    ws.page_setup.firstPageNumber = 3
    ws.page_setup.useFirstPageNumber = True
    ws.sheet_view.selection[0].activeCell = "C3"
    ws.sheet_view.selection[0].sqref = "C3"
    wb.active = 1
    wb.save(path)


def large(path):
    """Cells beyond column Z and row 32000."""
    wb = Workbook()
    ws = wb.active
    ws["A1"] = 1
    ws["Z1"] = "z"
    ws["AA1"] = "right"
    ws["AD3"] = 4
    ws["A32000"] = "last"
    ws["B32001"] = "below"
    wb.save(path)


def libreoffice(source, target):
    with tempfile.TemporaryDirectory() as tmp:
        profile = "file://" + os.path.join(tmp, "profile")
        shutil.copy(source, os.path.join(tmp, "in.xlsx"))
        subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless",
                        "--convert-to", "xlsx:Calc MS Excel 2007 XML", "--outdir",
                        os.path.join(tmp, "out"), os.path.join(tmp, "in.xlsx")],
                       check=True, stdout=subprocess.DEVNULL)
        shutil.copy(os.path.join(tmp, "out", "in.xlsx"), target)


def rewrite(source, target, change):
    """A copy of the workbook with its parts changed: change(name, bytes) -> bytes or None."""
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            data = change(item.filename, zin.read(item.filename))
            if data is not None:
                zout.writestr(item.filename, data)


def broken(base):
    out = lambda name: os.path.join(here, name)
    with open(out("not-a-zip.xlsx"), "w") as f:
        f.write("支店,数量\n東京,12\n")
    data = open(base, "rb").read()
    with open(out("truncated.xlsx"), "wb") as f:
        f.write(data[: len(data) // 2])
    # An OLE compound file, as an encrypted workbook is stored.
    with open(out("encrypted.xlsx"), "wb") as f:
        f.write(b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + bytes(504))
    rewrite(base, out("missing-part.xlsx"),
            lambda name, b: None if name == "xl/workbook.xml" else b)

    def cut(name, b):
        return b[: len(b) * 2 // 3] if name == "xl/worksheets/sheet2.xml" else b
    rewrite(base, out("broken-xml.xlsx"), cut)

    def laughs(name, b):
        if name != "xl/worksheets/sheet2.xml":
            return b
        head = (b'<?xml version="1.0"?>\n<!DOCTYPE worksheet [<!ENTITY a "aaaaaaaaaa">'
                b'<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>\n')
        return head + b[b.index(b"<worksheet"):]
    rewrite(base, out("entities.xlsx"), laughs)

    def bad_ref(name, b):
        return b.replace(b'r="B2"', b'r="B0"') if name == "xl/worksheets/sheet2.xml" else b
    rewrite(base, out("bad-reference.xlsx"), bad_ref)
    # Shared formulas, as Excel writes a filled column: one text, moved to each cell.
    def shared(name, b):
        if name != "xl/worksheets/sheet2.xml":
            return b
        b = b.replace(b"<f>B2*C2</f>", b'<f t="shared" ref="D2:D4" si="0">B2*C2</f>')
        return b.replace(b"<f>B3*C3</f>", b'<f t="shared" si="0"/>').replace(
            b"<f>B4*C4</f>", b'<f t="shared" si="0"/>')
    rewrite(base, out("shared-formulas.xlsx"), shared)
    # A part encrypted by the zip itself.
    with tempfile.TemporaryDirectory() as tmp:
        with zipfile.ZipFile(base) as z:
            z.extractall(tmp)
        target = out("zip-password.xlsx")
        if os.path.exists(target):
            os.remove(target)
        subprocess.run(["zip", "-q", "-r", "-P", "secret", target, "."], cwd=tmp, check=True)


def rich(base):
    """Rich text runs, a reading aid (furigana) and an escaped control character in the
    shared strings LibreOffice wrote, as Excel writes them."""
    def change(name, b):
        if name != "xl/sharedStrings.xml":
            return b
        b = b.replace('<si><t xml:space="preserve">東京</t></si>'.encode(),
                      '<si><r><t>東</t></r><r><rPr><b val="true"/></rPr><t>京</t></r>'
                      '<rPh sb="0" eb="2"><t>トウキョウ</t></rPh><phoneticPr fontId="1"/></si>'.encode())
        return b.replace('<si><t xml:space="preserve">大阪</t></si>'.encode(),
                         '<si><t>大_x000D_阪_x005F_x</t></si>'.encode())
    rewrite(base, os.path.join(here, "rich-text.xlsx"), change)


def main():
    basic(os.path.join(here, "basic-openpyxl.xlsx"))
    libreoffice(os.path.join(here, "basic-openpyxl.xlsx"), os.path.join(here, "basic-libreoffice.xlsx"))
    large(os.path.join(here, "large-openpyxl.xlsx"))
    broken(os.path.join(here, "basic-openpyxl.xlsx"))
    rich(os.path.join(here, "basic-libreoffice.xlsx"))


if __name__ == "__main__":
    main()
