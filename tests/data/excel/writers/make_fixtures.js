// Writes the payroll workbook with SheetJS 0.18.5 and ExcelJS 4.4.0, the way web payroll and HR systems export it.
// Run once from a folder where `npm install xlsx@0.18.5 exceljs@4.4.0` was done:
//   NODE_PATH=<that folder>/node_modules node make_fixtures.js
// The files are kept in the repository; neither the build nor the tests run npm.
const path = require("path");
const XLSX = require("xlsx");
const ExcelJS = require("exceljs");

const here = __dirname;
const TITLE = "2026年12月工资表";
const HEADERS = ["工号", "姓名", "身份证号", "应发工资", "入职日期", "在职", "实发", "备注"];
// work number, name, ID number, gross, start date, employed, net (a formula and its value), note
const ROWS = [
    ["001", "张三", "110101199003071234", 12345.6, [2020, 3, 15], true, ["D3*0.9", 11111.04], "正常"],
    ["002", "李四", "11010119850101123X", 5000, [2019, 12, 31], false, ["D4/0", "#DIV/0!"], "两行\r\n备注"],
    ["003", "王五", "110101197001011111", -0.5, [2000, 2, 29], true, ["B5&\"（调）\"", "王五（调）"], "下划线_x_不是转义"],
    ["004", "赵六", "", 100000000000000000000, null, false, ["D6>0", true], ""],
];

// A date serial in the 1900 system (days since 1899-12-30).
function serial([y, m, d]) {
    return (Date.UTC(y, m - 1, d) - Date.UTC(1899, 11, 30)) / 86400000;
}

function sheetjs(file, options) {
    const notes = XLSX.utils.aoa_to_sheet([["本表由人事部门填写"]]);
    const ws = {};
    const put = (r, c, cell) => { ws[XLSX.utils.encode_cell({r, c})] = cell; };
    put(0, 0, {t: "s", v: TITLE});
    HEADERS.forEach((h, c) => put(1, c, {t: "s", v: h}));
    ROWS.forEach((row, i) => {
        const r = i + 2;
        row.forEach((v, c) => {
            if (v === null || v === "") return;
            if (c === 4) {
                put(r, c, options.cellDates ? {t: "d", v: new Date(Date.UTC(v[0], v[1] - 1, v[2])), z: "yyyy-mm-dd"}
                                            : {t: "n", v: serial(v), z: "yyyy-mm-dd"});
            } else if (c === 6) {
                const [f, value] = v;
                const t = typeof value === "number" ? "n" : typeof value === "boolean" ? "b"
                        : value.startsWith("#") ? "e" : "s";
                put(r, c, t === "e" ? {t, f, v: 7, w: value} : {t, f, v: value});
            } else {
                put(r, c, typeof v === "number" ? {t: "n", v} : typeof v === "boolean" ? {t: "b", v} : {t: "s", v});
            }
        });
    });
    ws["!ref"] = "A1:H6";
    ws["!merges"] = [XLSX.utils.decode_range("A1:H1")];
    const wb = XLSX.utils.book_new();
    // SheetJS writes no active sheet: the workbook opens on its first
    XLSX.utils.book_append_sheet(wb, ws, "工资表");
    XLSX.utils.book_append_sheet(wb, notes, "说明");
    XLSX.writeFile(wb, path.join(here, file), options);
}

function excelFill(ws, date1904) {
    ws.mergeCells("A1:H1");
    ws.getCell("A1").value = TITLE;
    ws.getRow(2).values = HEADERS;
    ROWS.forEach((row, i) => {
        const r = ws.getRow(i + 3);
        row.forEach((v, c) => {
            const cell = r.getCell(c + 1);
            if (v === null || v === "") return;
            if (c === 4) {
                cell.value = new Date(Date.UTC(v[0], v[1] - 1, v[2]));
                cell.numFmt = "yyyy-mm-dd";
            } else if (c === 6) {
                const [f, value] = v;
                cell.value = {formula: f, result: typeof value === "string" && value.startsWith("#") ? {error: value} : value};
            } else {
                cell.value = v;
            }
        });
        r.commit && r.commit();
    });
}

async function exceljs(file, date1904) {
    const wb = new ExcelJS.Workbook();
    if (date1904) wb.properties.date1904 = true;
    wb.addWorksheet("说明").getCell("A1").value = "本表由人事部门填写";
    excelFill(wb.addWorksheet("工资表"), date1904);
    wb.views = [{activeTab: 1}];
    await wb.xlsx.writeFile(path.join(here, file));
}

async function exceljsStream(file) {
    const wb = new ExcelJS.stream.xlsx.WorkbookWriter({filename: path.join(here, file)});
    const notes = wb.addWorksheet("说明");
    notes.getCell("A1").value = "本表由人事部门填写";
    notes.commit();
    const ws = wb.addWorksheet("工资表");
    excelFill(ws, false);
    ws.commit();
    wb.views = [{activeTab: 1}];
    await wb.commit();
}

(async () => {
    sheetjs("sheetjs_default.xlsx", {});
    sheetjs("sheetjs_sst.xlsx", {bookSST: true});
    sheetjs("sheetjs_dates.xlsx", {cellDates: true});
    sheetjs("sheetjs.xls", {bookType: "biff8"});
    await exceljs("exceljs.xlsx", false);
    await exceljs("exceljs_1904.xlsx", true);
    await exceljsStream("exceljs_stream.xlsx");
})();
