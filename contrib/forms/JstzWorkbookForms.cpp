/*
 * Builds the windows for importing and exporting the adjustment list, and the two functions that
 * run them from the list's buttons. An import passes its settings through the global Excel: the
 * choice window fills it, the progress window hands it to ZkwExceltoTable together with
 * JSTZ.ExcelFile, and the import function resets it on each way out. The progress window starts
 * its work by itself and closes itself, so its ShowModal returns when the import is over. An
 * export writes the full workbook first; the window after it only decides whether that file is
 * trimmed.
 */
#include "JstzWorkbookForms.h"

#include "BusinessRecords.h"
#include "DataGrid.h"
#include "FormOpening.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "GridExport.h"
#include "Interaction.h"
#include "Jstz.h"
#include "JstzForms.h"
#include "JstzWorkbook.h"
#include "Messages.h"
#include "Records.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Radio buttons exclude each other among siblings, so the parent passed here decides which ones
// form a set: the match keys and the import items sit in separate boxes and do not uncheck each
// other.
QRadioButton* radio(const char* name, const char* text, QWidget* parent)
{
    auto* r = new QRadioButton(QString::fromUtf8(text), parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

} // namespace

// ---- the import choice ----

TfXZExcel::TfXZExcel(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fXZExcel"));
    setWindowTitle(QStringLiteral("选择Excel导入选项"));
    auto* keys = new QGroupBox(QStringLiteral("导入匹配选项："), this);
    keys->setObjectName(QStringLiteral("gbKey"));
    rbGNo = radio("rbGNo", "工号", keys);
    rbAccount = radio("rbAccount", "职工账号", keys);
    rbCardId = radio("rbCardId", "身份证号", keys);
    // One key is checked from the start and a click cannot uncheck it, so btnChooseClick finds
    // exactly one of the three set.
    rbGNo->setChecked(true);
    auto* keyRow = new QHBoxLayout(keys);
    for (QRadioButton* r : {rbGNo, rbAccount, rbCardId})
        keyRow->addWidget(r);
    auto* items = new QGroupBox(QStringLiteral("导入项"), this);
    items->setObjectName(QStringLiteral("gbItem"));
    // The item follows from the kind of list, see setBasic, so the user sees it but cannot change
    // it.
    items->setEnabled(false);
    rbSalary = radio("rbSalary", "工资", items);
    rbRatio = radio("rbRatio", "微调比例", items);
    auto* itemRow = new QHBoxLayout(items);
    itemRow->addWidget(rbSalary);
    itemRow->addWidget(rbRatio);
    lblNote = MakeLabel(QStringLiteral("lblNote"),
                        QStringLiteral("友情提示：必须导入的工资及选择的导入匹配选项的内容必须完整。\n"
                                       "例如：选择“职工账号”匹配，则每一行的职工账号及工资都必须填写。"),
                        this);
    lblNote->setWordWrap(true);
    btnHelp = MakeButton(QStringLiteral("btnHelp"), QStringLiteral("格式说明"), this);
    btnChoose = MakeButton(QStringLiteral("btnChoose"), QStringLiteral("选择文件"), this);
    btnExit = MakeButton(QStringLiteral("btnExit"), QStringLiteral("退出"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(keys);
    layout->addWidget(items);
    layout->addWidget(lblNote);
    layout->addLayout(MakeButtonRow({btnHelp, btnChoose, btnExit}));
    // Needs rbSalary and rbRatio to exist; a caller with another list calls setBasic again before
    // showing the window.
    setBasic(true);
    on(btnHelp, &QPushButton::clicked, this, &TfXZExcel::btnHelpClick);
    on(btnChoose, &QPushButton::clicked, this, &TfXZExcel::btnChooseClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// basic_ is what btnChooseClick goes by; the two buttons only display it.
void TfXZExcel::setBasic(bool basic)
{
    basic_ = basic;
    // Qt ignores unchecking the checked button of an exclusive set, so on a switch to ratios
    // rbSalary goes off only when rbRatio is checked.
    rbSalary->setChecked(basic);
    rbRatio->setChecked(!basic);
}

void TfXZExcel::btnHelpClick()
{
    // OpenForm gets only the window's name, so the picture to show is left in openinfo beforehand.
    openinfo.Pic_Kind = QStringLiteral("基数调整");
    openinfo.Pic_Name = JSTZ.isWT_Grade ? QStringLiteral("image/jstzwt.jpg") : QStringLiteral("image/jstz.jpg");
    OpenForm(QStringLiteral("TfJSTZ_hlp"), this);
}

void TfXZExcel::btnChooseClick()
{
    // isDR tells the caller that the user went on to choose a file; after "退出" it keeps the false
    // the caller set.
    Excel.isDR = true;
    Excel.GNo = rbGNo->isChecked();
    Excel.Account = rbAccount->isChecked();
    Excel.CardId = rbCardId->isChecked();
    // For the basic list JCJS is set and JCBL_WT is left alone; for the other one JCBL_WT takes
    // the value of isWT_Grade and JCJS is left alone.
    if (basic_)
        Excel.JCJS = true;
    else
        Excel.JCBL_WT = JSTZ.isWT_Grade;
    accept();
}

// ---- the import's progress ----

TfExcelProcess::TfExcelProcess(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fExcelProcess"));
    setWindowTitle(QStringLiteral("导入Excel进度条"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // A range of 0 to 0 would make Qt draw a busy indicator; 0 to 1 with value 0 gives an empty
    // bar until the import reports progress.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    btnDone = MakeButton(QStringLiteral("btnDone"), QStringLiteral("完成"), this);
    btnDone->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProgressBar1);
    layout->addWidget(btnDone, 0, Qt::AlignRight);
    resize(420, 90);
    connect(btnDone, &QPushButton::clicked, this, &QDialog::accept);
}

// The timer is tied to this window, so if the window is destroyed within the second, the import
// does not start.
void TfExcelProcess::shown()
{
    // The window is drawn before the import holds the event loop.
    QTimer::singleShot(1000, this, [this] { zkw::ui::guarded([this] { Run(); }); });
}

void TfExcelProcess::Run()
{
    if (started_)
        return;
    // Set before the import rather than after it, so that a second call made while the first is
    // still running returns at once.
    started_ = true;
    // Closes the window from a destructor, so that it also goes when the import throws; otherwise
    // the modal loop would stay open. succeeded_ then keeps its false.
    struct Close {
        TfExcelProcess* f;
        ~Close() { f->accept(); }
    } close{this};
    succeeded_ = ZkwExceltoTable(JSTZ.ExcelFile, Excel, ProgressTo(ProgressBar1));
}

// ---- the export choice ----

TfOutput::TfOutput(const QString& fileName, QWidget* owner) : zkw::ui::TForm(owner), file_(fileName)
{
    setObjectName(QStringLiteral("fOutput"));
    setWindowTitle(QApplication::applicationDisplayName());
    lblNote = MakeLabel(QStringLiteral("lblNote"),
                        QStringLiteral("部分导出的EXCEL文档为可直接导入格式，仅包括工号、职工账号、身份证号以及工资四列信息"), this);
    lblNote->setWordWrap(true);
    lblFile = MakeLabel(QStringLiteral("lblFile"), fileName, this);
    lblFile->setWordWrap(true);
    btnPart = MakeButton(QStringLiteral("btnPart"), QStringLiteral("部分导出"), this);
    btnAll = MakeButton(QStringLiteral("btnAll"), QStringLiteral("全部导出"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblNote);
    layout->addWidget(lblFile);
    layout->addLayout(MakeButtonRow({btnPart, btnAll}));
    resize(420, 150);
    on(btnPart, &QPushButton::clicked, this, &TfOutput::btnPartClick);
    on(btnAll, &QPushButton::clicked, this, &TfOutput::btnAllClick);
}

// The full workbook is already on disk under file_, and this cuts that same file down. The message
// appears only on success, while the guard closes the window in either case, after the message.
void TfOutput::btnPartClick()
{
    struct Close {
        TfOutput* f;
        ~Close() { f->accept(); }
    } close{this};
    if (TrimExportWorkbook(file_))
        ShowInfo(QStringLiteral("保存成功！"));
}

// Nothing is left to write here: JstzExportExcel saved the complete workbook before opening this
// window.
void TfOutput::btnAllClick()
{
    ShowInfo(QStringLiteral("保存成功！"));
    accept();
}

// ---- the work list's buttons ----

void JstzImportExcel(TFrm_JSTZ& list)
{
    const QString ratio = list.ComboBox_BL->currentText().trimmed();
    // The prompt entry of the box counts as no ratio, just like an empty text.
    if (ratio.isEmpty() || ratio == QStringLiteral("请选择")) {
        ShowInfo(QStringLiteral("请先选择缴存比例！"));
        return;
    }
    // Resets the settings on each return below and on an exception, so that no flag of this import
    // reaches a later one.
    struct Clear {
        ~Clear() { Excel = {}; }
    } clear;
    // Also reset before the choice, since isDR must be false unless btnChooseClick sets it.
    Excel = {};
    {
        TfXZExcel choice(&list);
        // Account type "10" is the basic list, which imports salaries; any other type imports
        // ratios.
        choice.setBasic(JSTZ.strZHLX == QLatin1String("10"));
        choice.ShowModal();
    }
    if (!Excel.isDR)
        return;
    // Emptied first, so that a cancelled file dialog does not leave the path of an earlier import
    // behind.
    JSTZ.ExcelFile.clear();
    zkw::ui::FileDialogRequest request;
    request.kind = zkw::ui::FileDialogKind::Open;
    request.filter = QStringLiteral("Excel文件 (*.xls*)");
    // A cancelled dialog gives an empty list, for which value(0) returns an empty string instead
    // of failing.
    const QString file = zkw::ui::interaction().fileDialog(request).value(0);
    if (file.isEmpty())
        return;
    if (!QFileInfo(file).isFile()) {
        ShowError(QStringLiteral("文件不存在！"));
        return;
    }
    JSTZ.ExcelFile = file;
    {
        TfExcelProcess process(&list);
        process.ShowModal();
    }
    // Runs once the progress window has closed, so these steps see what the import stored; the
    // statistics line comes last to take in the steps before it.
    CopyBasicSalaries();
    list.PLCL();
    list.getStatisticalLine();
}

void JstzExportExcel(TFrm_JSTZ& list)
{
    // Saved first, so that edits still pending in the list are stored before the export.
    list.SaveAll();
    const QString file = ChooseExportFile(true, true, QStringLiteral("*.xls (*.xls)"));
    if (file.isEmpty())
        return;
    {
        // The block ends the busy cursor before the choice window opens; a failed write returns
        // without showing that window.
        zkw::ui::BusyCursor busy;
        if (!WriteJstzExport(*list.DBGridEh1, file))
            return;
    }
    TfOutput output(file, &list);
    output.ShowModal();
}

ZKW_REGISTER_FORM(TfXZExcel, 411, []() -> std::unique_ptr<QWidget> { return std::make_unique<TfXZExcel>(); });
ZKW_REGISTER_FORM(TfExcelProcess, 412, []() -> std::unique_ptr<QWidget> {
    auto f = std::make_unique<TfExcelProcess>();
    f->ProgressBar1->setRange(0, 10);
    // 4 of 10 draws the bar at 40 %.
    f->ProgressBar1->setValue(4);
    return f;
});
ZKW_REGISTER_FORM(TfOutput, 413, []() -> std::unique_ptr<QWidget> {
    // The path is only displayed and stored by the constructor, so no such file has to exist.
    return std::make_unique<TfOutput>(QStringLiteral("D:/基数调整/2024年基数调整.xls"));
});
