#!/usr/bin/python3
"""Makes the ID-number conversion's workbook templates in this folder: the import template that "获取导入模板"
hands out (one caption row: the 15-digit number in column A, the 18-digit number in column B) and the export
template (one caption row; the export writes from the second row on). Office Open XML workbooks under the names
the module looks for; the host's reader goes by the content.

Run with the system python3 (python3-openpyxl): /usr/bin/python3 make_sfz_templates.py
"""

import os

from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side

HERE = os.path.dirname(os.path.abspath(__file__))
THIN = Side(style="thin", color="808080")
BOX = Border(left=THIN, right=THIN, top=THIN, bottom=THIN)
HEAD_FILL = PatternFill("solid", fgColor="DDEBF7")


def make(name, captions, widths):
    book = Workbook()
    sheet = book.active
    sheet.title = "Sheet1"
    for col, (caption, width) in enumerate(zip(captions, widths), start=1):
        cell = sheet.cell(row=1, column=col, value=caption)
        cell.font = Font(bold=True)
        cell.fill = HEAD_FILL
        cell.border = BOX
        cell.alignment = Alignment(horizontal="center")
        sheet.column_dimensions[cell.column_letter].width = width
        sheet.column_dimensions[cell.column_letter].number_format = "@"
    book.save(os.path.join(HERE, name))


make("身份证号码转换_模板.xls", ["15位身份证号码", "18位身份证号码"], [22, 24])
make("身份证号码转换_导出模板.xls", ["工号", "姓名", "15位身份证号码", "18位身份证号码", "备注"], [12, 16, 22, 24, 60])
