#!/usr/bin/python3
"""Makes the sample month's payroll (pay period 2018-06) of the agent 北京示例科技有限公司 in this folder, in the
layout of the wage-import templates (../templates/工资表.xlsx and 扣款表.xlsx) that the agent's rule file
(../Rules/SLB/91110105MA01SAMPLE/ZcgzxjImportRules.xml) joins by 工号 and 身份证号 / 证件号码:

- 2018年06月工资表.xlsx: a title in row 1, the captions in row 2, data from row 3.
- 2018年06月扣款表.xls: the captions in row 1, data from row 2, in another order (written as .xlsx, then turned
  into the older .xls format by LibreOffice, as a clerk receives it from the social-insurance office).

The faults a clerk meets in a real month:
- 0008 刘静: her ID number was typed with a wrong check digit (…1325 instead of …1324), in both sheets;
- 0011 黄勇: his row was pasted twice into the wage sheet (the same ID number twice);
- 0006 张敏: her pension cell in the deductions sheet is blank;
- 0004 王娜: her housing fund was typed without its decimal point (67200 for 672.00), more than her wage;
- 0034 孙悦: a new employee who is not yet registered as a taxpayer.

Run with the system python3 (python3-openpyxl, libreoffice): /usr/bin/python3 make_payroll.py
"""

import os
import subprocess
import tempfile

from openpyxl import Workbook

HERE = os.path.dirname(os.path.abspath(__file__))

STAFF = [
    ("0001", "王伟", "11010519680918807X", 8500, 1200, 2000),
    ("0002", "李芳", "110108199802047103", 6200, 800, 1500),
    ("0003", "张强", "120101197203183750", 9800, 1500, 2600),
    ("0004", "王娜", "130102197309275125", 5600, 600, 900),
    ("0005", "刘磊", "140105196605276532", 12000, 2000, 3500),
    ("0006", "张敏", "210102198912055068", 7300, 900, 1200),
    ("0007", "陈军", "220102198411058051", 6800, 700, 1000),
    ("0008", "刘静", "230102199105031325", 5200, 500, 800),
    ("0009", "杨洋", "310104197008171812", 15000, 2500, 4000),
    ("0010", "陈丽", "31011519660701264X", 4800, 400, 600),
    ("0011", "黄勇", "320106197009147296", 9100, 1100, 1800),
    ("0012", "杨艳", "330106197703194967", 6600, 700, 1100),
    ("0034", "孙悦", "110101199507153021", 5000, 500, 500),
]
REPEATED = "0011"
BLANK_PENSION = "0006"
NO_DECIMAL_POINT = "0004"


def deductions(basic):
    """Social insurance and housing fund on the basic wage: 8%, 2%, 0.5% and 12%."""
    return [round(basic * r, 2) for r in (0.08, 0.02, 0.005, 0.12)]


def wages():
    book = Workbook()
    sheet = book.active
    sheet.title = "工资"
    sheet.append(["2018年6月工资表"])
    sheet.append(["工号", "姓名", "身份证号", "基本工资", "岗位津贴", "绩效奖金"])
    for row in STAFF:
        sheet.append(list(row))
        if row[0] == REPEATED:
            sheet.append(list(row))
    book.save(os.path.join(HERE, "2018年06月工资表.xlsx"))


def deduction_sheet():
    book = Workbook()
    sheet = book.active
    sheet.title = "扣款"
    sheet.append(["工号", "姓名", "证件号码", "养老保险", "医疗保险", "失业保险", "个人公积金"])
    for gh, xm, sfz, basic, _, _ in reversed(STAFF):
        money = deductions(basic)
        if gh == BLANK_PENSION:
            money[0] = None
        if gh == NO_DECIMAL_POINT:
            money[3] = round(money[3] * 100)
        sheet.append([gh, xm, sfz] + money)
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "2018年06月扣款表.xlsx")
        book.save(source)
        subprocess.run(["soffice", "--headless", "--convert-to", "xls", "--outdir", HERE, source], check=True,
                       stdout=subprocess.DEVNULL)


if __name__ == "__main__":
    wages()
    deduction_sheet()
