#!/usr/bin/python3
"""Makes the bonus planning's sample salary workbook 全年奖金筹划_薪酬表.xlsx in this folder.

Row 1 the column titles, the employees from row 2: two of the sample agent's taxpayers with their month salary
and the annual bonus to plan. "个人养老保险" is none of the titles that config/ZOVFuzzyMatchConfig.ini accepts,
so the clerk maps it to 养老保险 by hand in the wizard's second step.

Run with the system python3 (python3-openpyxl): /usr/bin/python3 make_planning_workbook.py
"""

import os

from openpyxl import Workbook

HERE = os.path.dirname(os.path.abspath(__file__))

ROWS = [
    ["工号", "姓名", "身份证号码", "本月薪资", "年终奖", "个人养老保险", "备注"],
    ["0001", "王伟", "11010519680918807X", 8000, 18001, 0, "年终奖跨档"],
    ["0002", "李芳", "110108199802047103", 5500, 6000, 500, ""],
]

book = Workbook()
sheet = book.active
sheet.title = "薪酬"
for row in ROWS:
    sheet.append(row)
for column, width in zip("ABCDEFG", (8, 10, 22, 12, 12, 14, 14)):
    sheet.column_dimensions[column].width = width
book.save(os.path.join(HERE, "全年奖金筹划_薪酬表.xlsx"))
