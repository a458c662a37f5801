#!/usr/bin/python3
"""Makes the two-file template of the wage import in this folder.

- 工资表.xlsx: a title in row 1, the captions in row 2, one row per employee from row 3 (工号, 姓名, 身份证号,
  基本工资, 岗位津贴, 绩效奖金).
- 扣款表.xlsx: the captions in row 1, data from row 2, in another order of employees (工号, 姓名, 证件号码,
  养老保险, 医疗保险, 失业保险, 个人公积金: a caption the import does not know by itself).
The rows of the two files belong together by 工号 and 身份证号 / 证件号码. The employees are the sample
installation's taxpayers 0001-0005.

Run with the system python3 (python3-openpyxl): /usr/bin/python3 make_income_templates.py
"""

import os

from openpyxl import Workbook

HERE = os.path.dirname(os.path.abspath(__file__))

STAFF = [
    ("0001", "王伟", "11010519680918807X", 8500, 1200, 2000),
    ("0002", "李芳", "110108199802047103", 6200, 800, 1500),
    ("0003", "张强", "120101197203183750", 9800, 1500, 2600),
    ("0004", "王娜", "130102197309275125", 5600, 600, 900),
    ("0005", "刘磊", "140105196605276532", 12000, 2000, 3500),
]


def deductions(basic):
    """Social insurance and housing fund on the basic wage: 8%, 2%, 0.5% and 12%."""
    return [round(basic * r, 2) for r in (0.08, 0.02, 0.005, 0.12)]


def wages():
    book = Workbook()
    sheet = book.active
    sheet.title = "工资"
    sheet.append(["2018年6月工资表"])
    sheet.append(["工号", "姓名", "身份证号", "基本工资", "岗位津贴", "绩效奖金"])
    for gh, xm, sfz, basic, allowance, bonus in STAFF:
        sheet.append([gh, xm, sfz, basic, allowance, bonus])
    book.save(os.path.join(HERE, "工资表.xlsx"))


def deduction_sheet():
    book = Workbook()
    sheet = book.active
    sheet.title = "扣款"
    sheet.append(["工号", "姓名", "证件号码", "养老保险", "医疗保险", "失业保险", "个人公积金"])
    for gh, xm, sfz, basic, _, _ in reversed(STAFF):
        sheet.append([gh, xm, sfz] + deductions(basic))
    book.save(os.path.join(HERE, "扣款表.xlsx"))


if __name__ == "__main__":
    wages()
    deduction_sheet()
