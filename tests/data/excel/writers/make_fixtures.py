#!/usr/bin/python3
# Writes the payroll workbook with openpyxl (Debian's python3-openpyxl, 3.0.9), which stores formulas without their
# values, and the same workbook as .xls through LibreOffice (Excel's layout: formula records with their results,
# booleans, errors, merges, the active sheet). Run once after make_fixtures.js with /usr/bin/python3; the files are
# kept in the repository.
import datetime
import os
import shutil
import subprocess
import tempfile

import openpyxl

here = os.path.dirname(os.path.abspath(__file__))

TITLE = "2026年12月工资表"
HEADERS = ["工号", "姓名", "身份证号", "应发工资", "入职日期", "在职", "实发", "备注"]
ROWS = [
    ["001", "张三", "110101199003071234", 12345.6, datetime.date(2020, 3, 15), True, "=D3*0.9", "正常"],
    ["002", "李四", "11010119850101123X", 5000, datetime.date(2019, 12, 31), False, "=D4/0", "两行\r\n备注"],
    ["003", "王五", "110101197001011111", -0.5, datetime.date(2000, 2, 29), True, '=B5&"（调）"',
     "下划线_x_不是转义"],
    ["004", "赵六", None, 100000000000000000000.0, None, False, "=D6>0", None],
]


def openpyxl_book():
    wb = openpyxl.Workbook()
    notes = wb.active
    notes.title = "说明"
    notes["A1"] = "本表由人事部门填写"
    ws = wb.create_sheet("工资表")
    ws.merge_cells("A1:H1")
    ws["A1"] = TITLE
    ws.append(HEADERS)
    for row in ROWS:
        ws.append(row)
        if row[4] is not None:
            ws.cell(ws.max_row, 5).number_format = "yyyy-mm-dd"
    wb.active = 1
    wb.save(os.path.join(here, "openpyxl.xlsx"))


def libreoffice_xls():
    with tempfile.TemporaryDirectory() as tmp:
        profile = "file://" + os.path.join(tmp, "profile")
        subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to",
                        "xls:MS Excel 97", "--outdir", tmp, os.path.join(here, "exceljs.xlsx")], check=True)
        shutil.move(os.path.join(tmp, "exceljs.xls"), os.path.join(here, "libreoffice.xls"))


openpyxl_book()
libreoffice_xls()
