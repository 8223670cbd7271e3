/*
 * Builds a panel of four key figures above a line chart and fills both from one JSON answer.
 * FrmInitial runs Place, LoadKeyData and spread in that order: Place sets the parent, shows the
 * panels and prepares the axis, then ShowFigures keeps the answer in sJson and fills the labels.
 * The chart buttons only parse sJson again through DrawSeries, so changing the charted series
 * loads nothing. The date pickers move the visible range and leave the points alone.
 */
#include "TfFrmShuJuBaoBiao.h"

#include "Clock.h"
#include "Edits.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "GridHelpers.h"
#include "LineChart.h"
#include "Messages.h"
#include "Records.h"
#include "ReportFormsFixture.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace zkw::widgets;

namespace {

QLabel* label(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QToolButton* helpMark(const QString& name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setIconSize(QSize(18, 18));
    b->setFixedSize(22, 22);
    return b;
}

} // namespace

TfFrmShuJuBaoBiao::TfFrmShuJuBaoBiao(QWidget* parent) : QFrame(parent)
{
    setObjectName(u"FrmShuJuBaoBiao"_s);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(u"Panel1"_s);
    auto* head = new QHBoxLayout(Panel1);
    head->addWidget(label(u"Label1"_s, u"关键数据"_s, Panel1));
    Image4 = helpMark(u"Image4"_s, Panel1);
    head->addWidget(Image4);
    head->addStretch();

    Panel2 = new QWidget(this);
    Panel2->setObjectName(u"Panel2"_s);
    Panel2->setMinimumHeight(80);
    const char* const names[] = {"缴存金额", "补缴金额", "单位总人数", "实际缴存人数"};
    for (int i = 0; i < 4; ++i)
        captions << label(u"lblCaption%1"_s.arg(i + 1), QString::fromUtf8(names[i]), Panel2);
    // The captions and these value labels are in no layout; spread positions them by hand. Both
    // rows use the same order, so the first figure belongs to the first caption, and a new pair
    // must be added to both.
    lblJcje = label(u"lblJcje"_s, {}, Panel2);
    lblBjje = label(u"lblBjje"_s, {}, Panel2);
    lblTotal = label(u"lblTotal"_s, {}, Panel2);
    lblPay = label(u"lblPay"_s, {}, Panel2);
    // The size is relative to the label's own font: a 9-point default gives bold 15-point figures.
    for (QLabel* v : {lblJcje, lblBjje, lblTotal, lblPay}) {
        QFont f = v->font();
        f.setPointSize(f.pointSize() + 6);
        f.setBold(true);
        v->setFont(f);
    }

    Panel3 = new QWidget(this);
    Panel3->setObjectName(u"Panel3"_s);
    auto* tools = new QHBoxLayout(Panel3);
    Button1 = MakeButton(u"Button1"_s, u"缴存金额"_s, Panel3);
    Button2 = MakeButton(u"Button2"_s, u"缴存人数"_s, Panel3);
    Button3 = MakeButton(u"Button3"_s, u"补缴金额"_s, Panel3);
    Button4 = MakeButton(u"Button4"_s, u"业务办理笔数"_s, Panel3);
    for (QPushButton* b : {Button1, Button2, Button3, Button4}) {
        b->setAutoDefault(false);
        tools->addWidget(b);
    }
    Image5 = helpMark(u"Image5"_s, Panel3);
    tools->addWidget(Image5);
    tools->addStretch();
    DateTimePicker1 = new DateEdit(Panel3);
    DateTimePicker1->setObjectName(u"DateTimePicker1"_s);
    DateTimePicker2 = new DateEdit(Panel3);
    DateTimePicker2->setObjectName(u"DateTimePicker2"_s);
    tools->addWidget(DateTimePicker1);
    tools->addWidget(label(u"Label2"_s, u"至"_s, Panel3));
    tools->addWidget(DateTimePicker2);

    Panel4 = new QWidget(this);
    Panel4->setObjectName(u"Panel4"_s);
    auto* chartBox = new QVBoxLayout(Panel4);
    Chart1 = new LineChart(Panel4);
    Chart1->setObjectName(u"Chart1"_s);
    chartBox->addWidget(Chart1);
    // The returned indexes are what clearSeries, addPoint and setSeriesActive take later, so they
    // replace the header's initial 0 and 1.
    basicSeries = Chart1->addSeries(u"基本"_s, QColor(5, 173, 239));
    suppSeries = Chart1->addSeries(u"补充"_s, QColor(237, 125, 49));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(Panel2);
    layout->addWidget(Panel3);
    layout->addWidget(Panel4, 1);
    // The panels stay hidden until Place shows them, so a frame that has only been constructed
    // displays no empty labels or chart.
    for (QWidget* p : {Panel1, Panel2, Panel3, Panel4})
        p->setVisible(false);

    // The strings are the series keys in the JSON answer. A renamed key has to change here, and
    // "jcje" also in ShowFigures, which draws it first.
    connect(Button1, &QPushButton::clicked, this, [this] { DrawSeries(u"jcje"_s); });
    connect(Button2, &QPushButton::clicked, this, [this] { DrawSeries(u"jcrs"_s); });
    connect(Button3, &QPushButton::clicked, this, [this] { DrawSeries(u"bjje"_s); });
    connect(Button4, &QPushButton::clicked, this, [this] { DrawSeries(u"ywbs"_s); });
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, &TfFrmShuJuBaoBiao::DateTimePicker1Change);
    connect(DateTimePicker2, &QDateEdit::dateChanged, this, &TfFrmShuJuBaoBiao::DateTimePicker1Change);
    connect(Image4, &QToolButton::clicked, this, &TfFrmShuJuBaoBiao::Image4Click);
    connect(Image5, &QToolButton::clicked, this, &TfFrmShuJuBaoBiao::Image5Click);
}

void TfFrmShuJuBaoBiao::FrmInitial(QWidget* parent)
{
    Place(parent);
    LoadKeyData();
    spread();
}

void TfFrmShuJuBaoBiao::Place(QWidget* parent)
{
    // A parent without a layout still takes the frame as its child, but nothing here then sets the
    // frame's position or size.
    setParent(parent);
    if (parent && parent->layout())
        parent->layout()->addWidget(this);
    raise();
    for (QWidget* p : {Panel1, Panel2, Panel3, Panel4})
        p->setVisible(true);
    // The icon file is optional: without it the two help marks have no picture but still answer
    // clicks.
    const QString icon = SysInfo.AppPath + u"image/gth.png"_s;
    if (QFileInfo::exists(icon))
        for (QToolButton* b : {Image4, Image5})
            b->setIcon(QIcon(icon));
    const QDate today = Today();
    const QDate first(today.year(), 1, 1), last(today.year(), 12, 31);
    {
        // Both pickers are connected to DateTimePicker1Change, which would otherwise run after the
        // first setDate with one new and one old date. The signals are blocked, and the axis gets
        // the whole year once, below.
        const QSignalBlocker b1(DateTimePicker1), b2(DateTimePicker2);
        DateTimePicker1->setDate(first);
        DateTimePicker2->setDate(last);
    }
    Chart1->setDateAxis(u"yyyy-MM-dd"_s);
    Chart1->setXRange(first, last);
    Chart1->setSeriesActive(suppSeries, false);
}

void TfFrmShuJuBaoBiao::LoadKeyData() { ShowFigures(LoadDashboardFigures(Today())); }

void TfFrmShuJuBaoBiao::ShowFigures(const DashboardFigures& figures)
{
    // Stored before DrawSeries is called, because that method reads sJson and not the figures
    // passed in.
    sJson = figures.json;
    // Without a parsed reply all four labels keep their former text. The two head counts also need
    // unitLoaded, since they come from outside the reply.
    if (figures.reply) {
        lblJcje->setText(QString::number(figures.reply->contributions));
        lblBjje->setText(QString::number(figures.reply->supplementary));
        if (figures.unitLoaded) {
            lblTotal->setText(figures.totalWorkers);
            lblPay->setText(figures.payWorkers);
        }
    }
    DrawSeries(u"jcje"_s);
    // The new texts have new widths, so the rows must be spread again.
    spread();
}

void TfFrmShuJuBaoBiao::DrawSeries(const QString& name)
{
    // An answer that cannot be parsed returns before the series are cleared, which leaves the
    // curve already drawn in place.
    const std::optional<DashboardReply> reply = ParseDashboardReply(sJson);
    if (!reply)
        return;
    Chart1->clearSeries(basicSeries);
    Chart1->clearSeries(suppSeries);
    for (const DashboardPoint& p : reply->series.value(name))
        Chart1->addPoint(basicSeries, p.date, double(p.value));
}

void TfFrmShuJuBaoBiao::DateTimePicker1Change()
{
    // An end before the start is ignored and the axis keeps its last range. With 2024-01-01 to
    // 2024-12-31 shown, moving the start to 2025-02-01 changes nothing until the end reaches that
    // day; equal dates are accepted.
    if (DateTimePicker2->date() >= DateTimePicker1->date())
        Chart1->setXRange(DateTimePicker1->date(), DateTimePicker2->date());
}

void TfFrmShuJuBaoBiao::Image4Click() { ShowInfo(DashboardFiguresHelp()); }

void TfFrmShuJuBaoBiao::Image5Click() { ShowInfo(DashboardChartHelp()); }

void TfFrmShuJuBaoBiao::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // No layout manages the labels in Panel2, so each resize has to place them again.
    spread();
}

void TfFrmShuJuBaoBiao::spread()
{
    // Labels outside a layout do not grow with their text, so each is fitted to its contents
    // before the rows are spread.
    for (QLabel* l : captions)
        l->adjustSize();
    for (QLabel* l : {lblJcje, lblBjje, lblTotal, lblPay})
        l->adjustSize();
    SpreadControls({captions[0], captions[1], captions[2], captions[3]}, Panel2);
    SpreadControls({lblJcje, lblBjje, lblTotal, lblPay}, Panel2);
    // Only the height is fixed here; x stays as SpreadControls left it. Captions go at 8 and
    // figures at 36, within the panel's minimum height of 80.
    for (QLabel* l : captions)
        l->move(l->x(), 8);
    for (QLabel* l : {lblJcje, lblBjje, lblTotal, lblPay})
        l->move(l->x(), 36);
}

// The formshot shows the panel filled from a sample answer, without asking the centre.
ZKW_REGISTER_FORM(TfFrmShuJuBaoBiao, 743, []() -> std::unique_ptr<QWidget> {
    ReportFormsFixture();
    auto host = std::make_unique<QWidget>();
    host->setObjectName(u"Pnl_Body"_s);
    // The host owns this layout, and it must exist before Place, which looks for it to add the
    // frame. Place also makes the host the frame's parent and so its owner.
    new QVBoxLayout(host.get());
    host->resize(900, 560);
    auto* frame = new TfFrmShuJuBaoBiao;
    frame->Place(host.get());
    const QDate today = Today();
    QStringList jcje, bjje;
    // Six points, on the 15th of January to June: jcje runs from 21500 (20000 + 1500) to 29000,
    // bjje from 300 to 1800. The jcje values are quoted and the bjje values are bare numbers, so
    // the sample holds both forms.
    for (int m = 1; m <= 6; ++m) {
        const QString date = QDate(today.year(), m, 15).toString(u"yyyy-MM-dd"_s);
        jcje << uR"({"date":"%1","value":"%2"})"_s.arg(date).arg(20000 + m * 1500);
        bjje << uR"({"date":"%1","value":%2})"_s.arg(date).arg(m * 300);
    }
    DashboardFigures figures = DashboardFiguresOf(u"{\"jcje\":["_s + jcje.join(u',') + u"],\"bjje\":["_s +
                                                  bjje.join(u',') + u"],\"jcrs\":[],\"ywbs\":[]}"_s);
    // The head counts are not in the JSON above, and ShowFigures would skip them without this
    // flag.
    figures.unitLoaded = true;
    figures.totalWorkers = u"25"_s;
    figures.payWorkers = u"23"_s;
    frame->ShowFigures(figures);
    return host;
});
