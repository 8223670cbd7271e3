#!/usr/bin/env python3
"""Writes the seed inputs of one fuzz driver into a folder: make_seeds.py KIND FOLDER.

Seeds are made now from the formats (with openpyxl, xlwt, python's zipfile and bz2, and by hand) or taken
from the project's own templates; none is written by the code under test. A new driver adds a function to
KINDS.
"""
import bz2
import os
import sys
import zipfile

ROOT = os.environ.get("ZKW_SOURCE_DIR") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "platform", "workbook"))


def workbook_seeds(out, ext):
    import make_fixtures as f
    if ext == "xls":
        f.people_xls(os.path.join(out, "people.xls"))
        f.rows_xls(os.path.join(out, "rows.xls"), 30)
        f.small_xls(os.path.join(out, "small.xls"))
        f.export_xls(os.path.join(out, "export.xls"), "总数：")
        import xlwt
        wb = xlwt.Workbook(encoding="utf-8")
        ws = wb.add_sheet("公式")
        ws.write(0, 0, xlwt.Formula("1+2"))
        ws.write(0, 1, xlwt.Formula('"ab"&"中"'))
        ws.write(0, 2, xlwt.Formula("1=1"))
        ws.write(0, 3, xlwt.Formula("1/0"))
        ws.write(1, 0, "长" * 5000)
        wb.save(os.path.join(out, "formulas.xls"))
    else:
        f.people_xlsx(os.path.join(out, "people.xlsx"))
        f.rows_xlsx(os.path.join(out, "rows.xlsx"), 30)
        f.hand_xlsx(os.path.join(out, "hand.xlsx"))
        f.date1904_xlsx(os.path.join(out, "date1904.xlsx"))
        # The same packages in parts mode: sheet, shared strings, styles (an empty part is a missing one).
        for name, sheet in (("people", "xl/worksheets/sheet1.xml"), ("hand", "xl/data/first.xml")):
            with zipfile.ZipFile(os.path.join(out, name + ".xlsx")) as z:
                names = z.namelist()
                parts = [z.read(n) if n in names else b"" for n in (sheet, "xl/sharedStrings.xml", "xl/styles.xml")]
            parts_input(out, name + ".parts", parts)


def parts_input(out, name, parts):
    """An input in the drivers' parts mode: 'P', then the parts separated by lines "--part--"."""
    with open(os.path.join(out, name), "wb") as f:
        f.write(b"P" + b"\n--part--\n".join(parts))


def zip_folder(folder, target):
    with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as z:
        for base, _, files in sorted(os.walk(folder)):
            for name in sorted(files):
                full = os.path.join(base, name)
                z.write(full, os.path.relpath(full, folder))


def docx_seeds(out):
    interface = os.path.join(ROOT, "resources-src", "Interface")
    for name in sorted(os.listdir(interface)):
        if name.endswith(".docx.d"):
            zip_folder(os.path.join(interface, name), os.path.join(out, "template%d.docx" % len(os.listdir(out))))
    body = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>'
            '<w:p><w:r><w:t>{name}</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:rPr><w:b/></w:rPr>'
            '<w:t>{a}</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:sectPr/></w:body></w:document>')
    parts_input(out, "small.parts", [body.encode()])
    for name in sorted(os.listdir(interface)):
        if name.endswith(".docx.d"):
            with open(os.path.join(interface, name, "word", "document.xml"), "rb") as f:
                parts_input(out, name + ".parts", [f.read()])
    with zipfile.ZipFile(os.path.join(out, "small.docx"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>')
        z.writestr("word/document.xml", body)


def sheet_template_seeds(out):
    interface = os.path.join(ROOT, "resources-src", "Interface")
    for name in sorted(os.listdir(interface)):
        if name.endswith(".json"):
            with open(os.path.join(interface, name), "rb") as src, open(os.path.join(out, "t%d.json" % len(os.listdir(out))), "wb") as dst:
                dst.write(src.read())


def bz2_seeds(out):
    texts = [b"", b"0;887460931205;ok\n" * 50, "单位账号|姓名|金额\n".encode("utf-8") * 200]
    for i, t in enumerate(texts):
        with open(os.path.join(out, "s%d.bz2" % i), "wb") as f:
            f.write(bz2.compress(t, 9))
    with open(os.path.join(out, "two.bz2"), "wb") as f:
        f.write(bz2.compress(b"first\n") + bz2.compress(b"second\n"))


def settings_seeds(out):
    utf8 = "; 设置\r\n[SvrInf]\r\nIP=zl.example\r\nwllj=0\r\nAddress=北京\r\n\r\n[ZGXX1]\r\nx=1\r\n"
    files = {
        "utf8.ini": utf8.encode("utf-8"),
        "bom.ini": b"\xef\xbb\xbf" + utf8.encode("utf-8"),
        "gb.ini": utf8.encode("gb18030"),
        "utf16.ini": b"\xff\xfe" + utf8.encode("utf-16-le"),
        "utf16be.ini": b"\xfe\xff" + utf8.encode("utf-16-be"),
        "lf.ini": b"[SvrInf]\nMdb=a.db\nContacter=\"Li\"\n[Other]\nwllj=9",
        "stray.ini": b"[SvrInf]\nAddress=\xff\nwllj=1\n",
    }
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


def page_seeds(out):
    pages = {
        "html": b"text/html; charset=gbk\n<html><head><title>t</title></head><body><p>0;" + "中文".encode("gbk") + b"</p><b>x</b></body></html>",
        "plain": b"text/plain\n0;887460931205;ok",
        "json": b"application/json; charset=utf-8\n[{\"msg\":\"a\",\"img\":\"b\"}]",
        "nested": b"text/html\n<body>" + b"<div><span>" * 40 + b"t" + b"</span></div>" * 40 + b"<script>if(a<b){}</script><!-- c --></body>",
        "table": b"text/html\n<table><tr><td>1<td>2<tr><td><ul><li>a<li>b</ul></table><br><img src=x>",
    }
    for name, data in pages.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


def report_template_seeds(out):
    for base, _, files in os.walk(os.path.join(ROOT, "tests")):
        for name in sorted(files):
            path = os.path.join(base, name)
            if name.endswith(".xml"):
                with open(path, "rb") as src:
                    data = src.read()
                if b"<report" in data:
                    with open(os.path.join(out, "t%d.xml" % len(os.listdir(out))), "wb") as dst:
                        dst.write(data)
    for base, _, files in os.walk(os.path.join(ROOT, "resources")):
        for name in sorted(files):
            if name.endswith(".xml"):
                with open(os.path.join(base, name), "rb") as src, open(os.path.join(out, "r%d.xml" % len(os.listdir(out))), "wb") as dst:
                    dst.write(src.read())


def fixed(cells):
    """A fixed-width line: each (text, width) padded with blanks to its width in UTF-16 units."""
    return "".join(text + " " * (width - len(text)) for text, width in cells)


def datafile_seeds(out):
    # The driver's first byte picks the kind (0 unit, 1 unit detail, 2 staff, 3 staff detail, 4.. logs).
    person = fixed([("123456780205", 12), ("110105194912310029", 18), ("194912", 6), ("张三", 20), ("110", 3),
                    ("4500.50", 10), ("0", 1), ("887460931205", 12), ("01", 2)])
    acct = fixed([("123456780205", 12), ("张三", 20), ("887460931205", 12), ("900.00", 13), ("12000.5", 13),
                  ("", 13), ("202405", 6), ("0", 13), ("0", 13), ("0", 2), ("010", 4), ("20100301", 8), ("", 4),
                  ("", 8), ("01", 2), ("12", 2), ("12", 2)])
    supp = acct.replace("123456780205", "209123456781", 1)
    unit = fixed([("887460931205", 12), ("明湖示例有限公司", 255)])
    detail = fixed([("10", 2), ("887460931205", 12), ("1200.00", 14), ("0", 14), ("20240105", 8), ("汇缴", 20)])
    log = fixed([("T001", 20), ("V001", 20), ("20240105", 8)])
    files = {
        "staff": (2, [person, "--", acct, "--", supp, "DATATIME20240630"]),
        "staff_short": (2, [person, "--", acct]),
        "unit": (0, [unit, acct, supp, "DATATIME20240630"]),
        "unit_detail": (1, ["--", detail, "DATATIME20240630"]),
        "staff_detail": (3, ["--", detail, detail, "DATATIME20240630"]),
        "log": (4, [log, "==", detail, "EOF"]),
        "log_bj": (5, [log, "EOF"]),
    }
    for name, (kind, lines) in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(bytes([kind]) + b"\xef\xbb\xbf" + "\r\n".join(lines).encode("utf-8") + b"\r\n")
    # The ledger file (9): day flow, "--", staff changes; one in GB18030 without a mark, one with a bad amount.
    flow = fixed([("10", 2), ("887460931205", 12), ("0", 13), ("1200.50", 13), ("20240105", 8), ("F01", 8),
                  ("汇缴", 16), ("1200.50", 13), ("3", 6), ("V001", 8), ("0000000000000001", 16)])
    change = fixed([("10", 2), ("123456780205", 12), ("202401", 6), ("20240105", 8), ("100", 13), ("0", 13),
                    ("0", 13), ("F01", 3), ("887460931205", 12), ("600", 13), ("0000000000000001", 16)])
    ledgers = {
        "ledger": "\r\n".join([flow, flow, "--", change]).encode("gb18030"),
        "ledger_no_changes": "\n".join([flow, "--"]).encode("utf-8"),
        "ledger_bad_amount": flow.replace("1200.50", "12x0.50", 1).encode("utf-8"),
    }
    for name, body in ledgers.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(bytes([9]) + body)


def text_replies_seeds(out):
    replies = ["busy", "  busy  ", "nonbusinesshours", "0;887460931205;明湖示例有限公司;ok", "0;", "1;单位已销户",
               "1;", "0;T001;0000;成功;", "0;a|b|c;d|e", "0; 2; 3", "x", "", "0;{\"list\":[{\"a\":\"1\"}]}",
               "1;{\"status\":\"1\"}", "0;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20",
               "1|张三|6500.00|01", "0;12;8600.00;202405;V1", "0;T001;NOXY;无协议;https://x/a.pdf",
               "0;1|0|20241216|202411|8600.00|12|3505|明湖|105391000013|SIG", "0; T1; 100200300209"]
    for i, text in enumerate(replies):
        with open(os.path.join(out, "r%d" % i), "wb") as f:
            f.write(text.encode("utf-8"))


def json_replies_seeds(out):
    replies = [
        '{"result":"0","result_msg":"成功","data":{"version":"VIP","url":"https://x/y","memo":["a","b"]}}',
        '{"result":"1","result_msg":"失败"}',
        '{"result":"0","data":{"unit_basic":{"unit_code":"887460931205","unit_name":"明湖"},'
        '"unit_JB":{"unit_code":"887460931205","last_pay_month":"202405","jcbl":"12"},"unit_BC":{}}}',
        '{"result":"0","data":[{"Url":"https://x","Img":"https://x/a.png","Title":"t"}]}',
        '{"result":"0","data":{"list":[["2024","1000","30000","5","12"]]}}',
        '{"status":"1","code":"1","msg":"1111111111111111","flag":"0|1|2","time":"2024-05-01"}',
        '[{"msg":"公告","img":"https://x/a.png","url":"https:\\/\\/x\\/p?id=1"},'
        '{"msg":"","img":"","url":"file:///etc/passwd"},{"msg":"m","img":"i","url":{"a":1}}]',
        '[1,2,3]', '{"result":0}', '{"result":"0","data":null}', '{', '',
        '{"list":[{"code":"10","name":"企业"},{"code":20,"name":null},"x"]}',
    ]
    for i, text in enumerate(replies):
        with open(os.path.join(out, "j%d" % i), "wb") as f:
            f.write(text.encode("utf-8"))

def sheet_seeds(out, name, rows, numbers=None):
    """One sheet as .xlsx and .xls, a first byte choosing the format: 0 .xlsx, 1 .xls. numbers: cells
    (row, column) written to the .xls as numbers, as a user's sheet often has them."""
    import io
    import openpyxl
    import xlwt
    wb = openpyxl.Workbook()
    for r in rows:
        wb.active.append(r)
    data = io.BytesIO()
    wb.save(data)
    with open(os.path.join(out, name + ".xlsx.seed"), "wb") as f:
        f.write(b"\x00" + data.getvalue())
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("Sheet1")
    for i, r in enumerate(rows):
        for j, v in enumerate(r):
            sheet.write(i, j, (numbers or {}).get((i, j), v))
    data = io.BytesIO()
    book.save(data)
    with open(os.path.join(out, name + ".xls.seed"), "wb") as f:
        f.write(b"\x01" + data.getvalue())

def staff_map_seeds(out):
    """Map workbooks (header 部门编号 / 工号 / 个人账号)."""
    rows = [["部门编号", "工号", "个人账号"], ["01", "A1", "100000001205"], ["", "N3", "100000003"],
            ["02", "'A2", "'100000002205"], ["01", "N9", "100000009205"], ["", "", "209100000002"],
            ["99", "X" * 21, "100000001205"]]
    sheet_seeds(out, "map", rows, {(1, 2): 100000001205})  # an account typed as a number

def batch_transfer_in_seeds(out):
    """Batch transfer-in lists (name, ID, account type, account, fill date, ID document type)."""
    rows = [["姓名", "证件号码", "账户类型", "公积金账号", "填表日期", "证件类型"],
            ["张三", "110101199003070011", "基本公积金", "604172955205", "2024-06-15", "身份证"],
            [" ", "", "", "", "", ""],
            ["Li Ming", "110101900307001", "补充公积金", "209604172956", "2024/6/15", "身份证"],
            ["王五", "E1234567", "基本公积金", "604172957205", "2024-06-15", "外国护照"],
            ["赵六", "11010119800101103x", "补充", "60417295520", "六月", "驾驶证"]]
    sheet_seeds(out, "list", rows, {(1, 3): 604172955205, (4, 4): 45458})

def batch_unsealing_seeds(out):
    """Batch unsealing lists (type, account, name, ID, salary, ratio, fill date)."""
    rows = [["账户类型", "公积金账号", "姓名", "身份证号", "工资基数", "缴存比例", "填表日期"],
            ["基本", "100000011205", "周一", "11010119800101103x", "5200", "", "2024-06-15"],
            ["补充", "209100000012", "周一", "110101800101103", "", "5", "2024/6/15"],
            ["", "", "", "", "", "", ""],
            ["基本", "100000033205", "郑三", "320102198808080883", "1e3", "7", "六月"],
            ["补充", "20910000001", "欧阳娜娜丽丽莎莎多", "", "100", "9", "45458"]]
    sheet_seeds(out, "unseal", rows, {(1, 4): 5200, (1, 6): 45458})

def certificate_seeds(out):
    """Card certificates made now by openssl: the fund account, entity and organisation extensions, as DER
    and as the Base64 line (first byte 'B')."""
    import subprocess
    import tempfile
    with tempfile.TemporaryDirectory() as work:
        der = os.path.join(work, "c.der")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                        "-keyout", os.path.join(work, "k.pem"), "-days", "3650", "-outform", "DER", "-out", der,
                        "-subj", "/O=明湖示例有限公司/OU=887460931205/CN=WD0012", "-utf8",
                        "-addext", "1.2.156.112570.11.201=ASN1:UTF8String:887460931205",
                        "-addext", "1.2.156.112570.11.205=ASN1:PRINTABLESTRING:E0001",
                        "-addext", "1.2.156.10260.4.1.4=ASN1:IA5STRING:12345678-9"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(der, "rb") as f:
            cert = f.read()
    import base64
    for name, data in (("der", cert), ("b64", b"B" + base64.b64encode(cert)), ("cut", cert[: len(cert) // 2])):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


def picker_import_seeds(out):
    """The staff picker's import sheets: a sealing, a transfer out, a pending close, a supplementary list."""
    sheets = {
        "sealing": [["账户类型", "公积金账号", "姓名", "身份证号", "封存年月", "封存原因", "退工日期", "手机"],
                    ["基本", "100000011205", "周一", "11010119800101103X", "2024-06", "终止劳动关系", "2024-06-03", ""],
                    ["补充", "209100000012", "周一", "11010119800101103x", "六月", "合并", "2024/6/3", "13800138000"]],
        "transfer": [["账户类型", "公积金账号", "姓名", "身份证号"],
                     ["基本公积金", "100000011205", "周一", "11010119800101103X"],
                     ["补充公积金", "20910000001", "周一", "110101800101103"]],
        "close": [["账户类型", "公积金账号", "姓名", "身份证号", "业务类型"],
                  ["基本", "100000033205", "郑三", "320102880808088", "待销户停缴"],
                  ["基本", "100000033205", "郑三", "320102880808088", "待销户停缴"],
                  ["", "", "", "", "待转出停缴"]],
        "supplementary": [["账户类型", "公积金账号", "姓名", "身份证号", "补缴原因", "起始时间1", "结束时间1", "缴存比例1",
                           "月补缴金额1", "起始时间2", "结束时间2", "缴存比例2", "月补缴金额2"],
                          ["基本", "100000011205", "周一", "11010119800101103X", "1", "202301", "202312", "12", "300"],
                          ["基本", "100000011205", "周一", "11010119800101103X", "2", "2023-01", "202313", "12", "301",
                           "202401", "202401", "5", "1e2"]],
    }
    for name, rows in sheets.items():
        sheet_seeds(out, name, rows, {(1, 5): 45458} if name == "supplementary" else None)


def data_layouts():
    """The fixed-width layouts of the centre's files by table name (kUnitBasic, ...), read from the source:
    lists of (width, type, column)."""
    import re
    with open(os.path.join(ROOT, "connection", "rules", "DataFileLayouts.cpp"), encoding="utf-8") as f:
        text = f.read()
    return {name: [(int(w), t, c) for w, t, c in re.findall(r'\{(\d+), ([TN]), "(\w+)"\}', body)]
            for name, body in re.findall(r"constexpr DataField (k\w+)\[\] = \{(.*?)\n\};", text, re.S)}


def laid(layout, **values):
    """One record of a layout: each column's value (a number 0, a text empty by default) padded to its width."""
    return fixed([(values.get(c, "0" if t == "N" else ""), w) for w, t, c in layout])


def data_import_seeds(out):
    # The driver's first byte picks the kind: 0 unit, 1 unit detail, 2 staff, 3 staff detail, 4 remittance
    # log, 5 supplementary log, 6 late remittance log, 7 staff log, 8 base-adjustment list.
    k = data_layouts()
    unit = laid(k["kUnitBasic"], unit_code="887460931205", unit_name="明湖示例有限公司", mobile="13800000000")
    unit_acct = [laid(k["kUnitAccount"], unit_code=code, state="0", Total_worker_num="3", last_pay_month="202405",
                      premon_pay_amount="5824.00", jcbl="12", wt_flag="0") for code in ("887460931205", "209887460931")]
    detail = laid(k["kUnitDetail"], zhlx="10", unit_code="887460931205", pay_amount="1200.00", pay_date="20240105")
    persons = [laid(k["kStaffPerson"], pri_account=a, id_card_num=i, name=n, sex="110", salary="6500.00")
               for a, i, n in (("887461001205", "11010119800101123X", "王小明"), ("887461002205", "110101850203432", "李华"))]
    accounts = [laid(k["kStaffAccount"], pri_account=a, name="王小明", unit_code="887460931205", month_pay="1560.00",
                     last_pay_month="202405", hj_state="010") for a in ("887461001205", "887461002205")]
    supp = laid(k["kStaffAccount"], pri_account="209887461003", name="张晓燕", unit_code="209887460931", month_pay="300")
    staff_detail = laid(k["kStaffDetail"], zhlx="10", pri_account="887461001205", pay_month="202401", ctime="20240115",
                        surplus_liv_hp="1560.00")
    remit = laid(k["kRemitLog"], operid="T002", voucher_num="V002", workdate="20240105", zhlx="1", hjyf="202401",
                 hjje="5824.00", hjrs="3", result="0000")
    supp_log = laid(k["kSuppLog"], operid="T003", workdate="20240305", zhlx="1", bjje="1296.00", bjrs="1", result="0000")
    supp_detail = laid(k["kSuppLogDetail"], operid="T003", pri_account="887461001205", bjyy="01", datefrom1="202312",
                       dateto1="202401", jcbl1="5", ybje1="648.00", bjhj1="1296.00")
    staff_log = [laid(k["kStaffLog"], operid=o, workdate="20240201", ywlx="F05", pri_account="887461001205",
                      name="王小明", id_card_num=i, salary="7000.50", proportion="12", result="0000")
                 for o, i in (("T001", "11010119800101123x"), ("T004", "110101850203432"))]
    jstz = laid(k["kJstzList"], zhlx="10", pri_account="887461001205", name="王小明", id_card_num="11010119800101123X",
                month_pay="1560.00")
    end, eof = "DATATIME20240630", "EOF"
    files = {
        "unit": (0, [unit] + unit_acct + [end]),
        "unit_detail": (1, ["--", detail, detail, end]),
        "staff": (2, persons + ["--"] + accounts + ["--", supp, end]),
        "staff_cut": (2, persons + ["--"] + accounts),
        "staff_detail": (3, [staff_detail, end]),
        "remit_log": (4, [remit, eof]),
        "supp_log": (5, [supp_log, "==", supp_detail, eof]),
        "late_log": (6, [remit, remit, eof]),
        "staff_log": (7, staff_log + [eof]),
        "jstz": (8, [jstz, end]),
    }
    for name, (kind, lines) in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(bytes([kind]) + "\r\n".join(lines).encode("utf-8") + b"\r\n")
    with open(os.path.join(out, "staff_gb"), "wb") as f:
        f.write(b"\x02" + "\r\n".join(persons + ["--"] + accounts + ["--", end]).encode("gb18030"))


def dictionary_seeds(out):
    # The driver's first byte: even the deposit branches, odd the clearing banks.
    replies = {
        "branches": (0, '{"list":[{"glb_code":"01","glb_name":"市直管理部","branch_code":"0101","branch_name":"明湖支行"},'
                        '{"glb_code":2,"glb_name":"新区管理部","branch_code":"0201","branch_name":"新区支行;二部"}]}'),
        "branches_bad": (0, '{"list":[{"glb_code":"01","glb_name":null}]}'),
        "banks": (1, '{"list":[{"qsAccount":"105100000017","bankname":"建设银行明湖支行"},{"qsAccount":true,"bankname":"x"}]}'),
        "empty": (1, '{"list":[]}'),
        "not_json": (0, "0;busy"),
    }
    for name, (kind, text) in replies.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(bytes([kind]) + text.encode("utf-8"))


def year_statement_seeds(out):
    k = data_layouts()["kYearStatement"]
    months = {"M%d" % m: "√" for m in range(1, 7)}
    lines = [laid(k, NIANDU="2023", PRI_ACCOUNT=a, unit_code="887460931205", SURPLUS2="1200.50", UNIT_AMOUNT="3000",
                  CUR_YEAR_PAY="6000.00", CUR_YEAR_INTEREST="21.35", THIS_SURPLUS="7221.85", NAME=n,
                  unit_name="明湖示例有限公司", **months)
             for a, n in (("123456780205", "张三"), ("209123456781", "张三"), ("223456780205", "欧阳司马诸葛上官东方"))]
    text = "\r\n".join(lines) + "\r\n"
    files = {"utf8": text.encode("utf-8"), "bom": b"\xef\xbb\xbf" + text.encode("utf-8"),
             "utf16": b"\xff\xfe" + text.encode("utf-16-le"), "gb": text.encode("gb18030"),
             "bad_number": lines[0].replace("1200.50", "12OO.50").encode("utf-8")}
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


def opening_import_seeds(out):
    """Batch opening lists (name, ID, account type, basic account, supplementary ratio, salary, fill date)."""
    rows = [["姓名", "身份证号", "账户类型", "基本账号", "补充比例", "工资", "填表日期"],
            ["赵六", "440305199202291231", "基本", "", "", "6000", "2024-06-15"],
            ["张三", "110101199003070011", "补充", "123456789012", "5", "", "2024/6/15"],
            ["李四", "110101198512121230", "补充", "123456789024", "3", "", "45458"],
            ["王五", "320102198808080883", "补充", "123456789036", "5", "", "2024-06-15"],
            ["欧阳·娜娜", "11010119800101103x", "基本", "", "", "1000", "六月"]]
    sheet_seeds(out, "opening", rows, {(1, 5): 6000, (1, 6): 45458})

def change_list_seeds(out):
    widths = [12, 20, 14, 3, 20, 20, 3, 3]

    def rec(*values):
        return fixed(list(zip(values, widths)))

    basic = [rec("张三", "110101199003070011", "123456780205", "1", "600", "5000", "12", "X"),
             rec("赵六", "", "123456783205", "5", "300.5", "", "", "")]
    supp = [rec("张三", "", "209123456780", "1", "200", "", "", "")]
    files = {
        "full": basic + ["--"] + supp + ["==", "2;900.5;1;300.5;1;200;0;0", "=="],
        "no_summary": basic,
        "bad_line": basic + ["张三        1101"],
        "bad_summary": basic + ["==", "1;2;3"],
    }
    for name, lines in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write("\r\n".join(lines).encode("gb18030"))


def zlplbj_seeds(out):
    """The batch supplementary payment's sheet: good rows of both funds, a duplicate, a bad month, a fraction."""
    rows = [["账户类型", "公积金账号", "姓名", "起始时间", "结束时间", "月补缴金额", "月补缴金额小计"],
            ["基本", "100000011205", "周一", "2024-01", "2024-03", "600", "1800"],
            ["补充", "209100000012", "周一", "2024-01", "2024-01", "300", "300"],
            ["基本", "100000011205", "周一", "2024-01", "2024-03", "600", "1800"],
            ["基本", "100000022205", "周二", "202401", "2024-13", "600.5", "1e3"],
            ["补", "10000002220", "", "", "", "", ""]]
    sheet_seeds(out, "zlplbj", rows, {(1, 3): 45292})


def jstz_sheet_seeds(out):
    """Base-adjustment import sheets: salaries by each key, and fine-tune ratios."""
    salaries = [["工号", "职工账号", "身份证号", "工资"], ["0001", "100000011205", "110101199003070011", "8000.5"],
                ["0002", "209100000012", "11010119800101103x", ""], ["0003", "100000033205", "", "abc"],
                ["", "", "", "1e5"], ["0004", "100000044205", "320102880808088", "-1"]]
    ratios = [["工号", "职工账号", "身份证号", "微调比例"], ["0001", "209100000012", "", "3"],
              ["0002", "205100000012", "", "10"], ["0003", "209100000023", "", "0"], [" ", "", "", "nan"]]
    sheet_seeds(out, "salaries", salaries, {(1, 3): 8000.5})
    sheet_seeds(out, "ratios", ratios, {(1, 3): 3})


def grid_layout_seeds(out):
    layouts = {
        "saved.txt": "name:70;zhlx:80;pri_account:110;a.month_pay:90;open_date_cn:100",
        "partial.txt": "open_date_cn:60;name",
        "bad.txt": "nosuch:10;name:abc;name:20;zhlx:-5;pri_account:99999999999;;:;",
        "chinese.txt": "姓名:70;账户类型:80",
    }
    for name, text in layouts.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(text.encode("utf-8"))



def rc_jstz_rows_seeds(out):
    """Deposit cap salary sheets (姓名, 身份证号, 工资), one with a salary that is no number."""
    rows = [["姓名", "身份证号", "工资"], ["张三", "350102198001011234", "30000"], ["李四", "350102800101123", ""],
            ["王五", "110101198512121230", "23496.5"], ["", "", ""], ["赵六", "1", "abc"]]
    sheet_seeds(out, "rcjstz", rows, {(1, 2): 30000})


def social_salary_lines_seeds(out):
    """Social-insurance salary files: 12-character account, 18-character salary per line."""
    files = {"lines": "123456789012      9000.00\r\n123456789024      3000\r\n\r\n",
             "bad": "123456789012      9OOO\n",
             "short": "12345\n123456789012\n"}
    for name, text in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(text.encode("utf-8"))

KINDS = {
    "xls": lambda out: workbook_seeds(out, "xls"),
    "xlsx": lambda out: workbook_seeds(out, "xlsx"),
    "docx": docx_seeds,
    "sheet_template": sheet_template_seeds,
    "bz2": bz2_seeds,
    "settings": settings_seeds,
    "page": page_seeds,
    "report_template": report_template_seeds,
    "datafile": datafile_seeds,
    "text_replies": text_replies_seeds,
    "json_replies": json_replies_seeds,
    "staff_map": staff_map_seeds,
    "batch_transfer_in": batch_transfer_in_seeds,
    "batch_unsealing": batch_unsealing_seeds,
    "certificate": certificate_seeds,
    "picker_import": picker_import_seeds,
    "data_import": data_import_seeds,
    "dictionary": dictionary_seeds,
    "year_statement": year_statement_seeds,
    "opening_import": opening_import_seeds,
    "change_list": change_list_seeds,
    "zlplbj": zlplbj_seeds,
    "jstz_sheet": jstz_sheet_seeds,
    "grid_layout": grid_layout_seeds,
    "rc_jstz_rows": rc_jstz_rows_seeds,
    "social_salary_lines": social_salary_lines_seeds,
}


def main():
    kind, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    KINDS[kind](out)
    if not os.listdir(out):
        sys.exit("no seeds made for " + kind)


if __name__ == "__main__":
    main()
