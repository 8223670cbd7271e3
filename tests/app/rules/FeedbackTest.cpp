// Problem feedback: the tags, the checks before sending, the attachment, and what reaches the stand-in
// centre on each transport.

#include "Feedback.h"
#include "OnlineFixture.h"

#include <QFile>

namespace {

using zkw::ui::IDCANCEL;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

// Walks the tag ids upwards from 0, so the result is in id order whatever the click order was. The
// expected lists in the table below must be written in id order too, or QList's comparison fails.
QList<int> selectedTags(const TFeedbackTags& t)
{
    QList<int> s;
    for (int i = 0; i < kFeedbackTagCount; ++i)
        if (t.selected(i))
            s << i;
    return s;
}

// Unstable and smooth exclude each other, as do complicated and convenient, and the later click
// wins. The failed tag belongs to neither pair and stays beside smooth. Clicking a tag that is on
// turns it off.
TEST(FeedbackTags, ClicksAndTheirEffects)
{
    // A new TFeedbackTags already has service_guide_place on. That is why it appears in every
    // expected list but the one for "guide off", where a click removes it.
    const struct {
        const char* name;
        QList<int> clicks;
        QList<int> selected;
        bool describe; // the problem panel is shown
    } cases[] = {
        {"as opened", {}, {service_guide_place}, false},
        {"unstable then smooth", {sys_unstable, syst_oper_smooth}, {syst_oper_smooth, service_guide_place}, false},
        {"smooth then unstable", {syst_oper_smooth, sys_unstable}, {sys_unstable, service_guide_place}, true},
        {"complicated then convenient", {process_complicated, convenient_process},
         {convenient_process, service_guide_place}, false},
        {"convenient then complicated", {convenient_process, process_complicated},
         {process_complicated, service_guide_place}, true},
        {"failed stays with smooth", {biz_processing_failed, syst_oper_smooth},
         {biz_processing_failed, syst_oper_smooth, service_guide_place}, true},
        {"other on and off", {nevg_other, nevg_other}, {service_guide_place}, false},
        {"other on", {nevg_other}, {nevg_other, service_guide_place}, true},
        {"guide off", {service_guide_place}, {}, false},
        {"everything", {sys_unstable, process_complicated, biz_processing_failed, nevg_other},
         {sys_unstable, process_complicated, biz_processing_failed, nevg_other, service_guide_place}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new object, because toggle depends on the present state and
        // clicks of an earlier case would reverse the result.
        TFeedbackTags t;
        for (int click : c.clicks)
            t.toggle(click);
        EXPECT_EQ(selectedTags(t), c.selected);
        // The problem panel depends on the problem tags alone: "failed stays with smooth" still
        // shows it, though a tag of praise is selected as well.
        EXPECT_EQ(t.anyProblem(), c.describe);
        EXPECT_EQ(t.anySelected(), !c.selected.isEmpty());
    }
}

TEST(FeedbackChecks, CounterAndChecksInTheirOrder)
{
    // The two lengths lie on either side of the limit: 400 is still allowed, 401 is the first
    // length over it.
    const QString s400(400, u'问');
    const QString s401(401, u'问');
    // The count is padded with blanks to three places, so 0 gives two blanks and "0", while 401
    // fills the width. The counter goes on counting past 400 and does not stop at the limit.
    EXPECT_EQ(FeedbackCounterText({}), QStringLiteral("字数：  0/400"));
    EXPECT_EQ(FeedbackCounterText(QStringLiteral("abcd")), QStringLiteral("字数：  4/400"));
    EXPECT_EQ(FeedbackCounterText(s401), QStringLiteral("字数：401/400"));
    EXPECT_FALSE(FeedbackCounterOverLimit(s400));
    EXPECT_TRUE(FeedbackCounterOverLimit(s401));

    zkwtest::TempDir dir;
    const QString shot = dir.file(QStringLiteral("截图.png"));
    QFile f(shot);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x89PNG");
    f.close();
    // The clicks act on the opening state, in which the guide tag is on. So tags({}) still has one
    // tag selected, and tags({service_guide_place}) is the way to get none.
    auto tags = [](QList<int> clicks) {
        TFeedbackTags t;
        for (int c : clicks)
            t.toggle(c);
        return t;
    };
    // Blank text counts as no text: two spaces fail for the other tag, and a space with a line
    // break fails for the problem text. The problem text is needed only with a problem tag, so the
    // untouched form passes with everything empty.
    const struct {
        const char* name;
        TFeedbackInput input;
        QString message;
        TFeedbackField field;
    } cases[] = {
        {"opened and sent at once", {tags({}), {}, {}, {}}, {}, TFeedbackField::none},
        {"no tag", {tags({service_guide_place}), {}, QStringLiteral("说明"), {}}, QStringLiteral("请选择一项问题标签"),
         TFeedbackField::tags},
        {"other without text", {tags({nevg_other}), QStringLiteral("  "), QStringLiteral("说明"), {}},
         QStringLiteral("请填写其他评价内容"), TFeedbackField::other},
        {"problem without text", {tags({sys_unstable}), {}, QStringLiteral(" \n"), {}},
         QStringLiteral("请填写具体问题"), TFeedbackField::memo},
        {"400 characters", {tags({sys_unstable}), {}, s400, {}}, {}, TFeedbackField::none},
        {"401 characters", {tags({sys_unstable}), {}, s401, {}}, QStringLiteral("具体问题不能超过400字"),
         TFeedbackField::memo},
        {"attachment there", {tags({}), {}, {}, shot}, {}, TFeedbackField::none},
        {"attachment gone", {tags({}), {}, {}, dir.file(QStringLiteral("没有.png"))}, QStringLiteral("截图文件不存在"),
         TFeedbackField::attachment},
        {"a folder is no attachment", {tags({}), {}, {}, dir.path()}, QStringLiteral("截图文件不存在"),
         TFeedbackField::attachment},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // CheckFeedback gives no value when the input may be sent. Mapping that to an empty
        // message and TFeedbackField::none lets one table hold both the passing and the failing
        // cases.
        const auto problem = CheckFeedback(c.input);
        EXPECT_EQ(problem ? problem->message : QString(), c.message);
        EXPECT_EQ(problem ? problem->field : TFeedbackField::none, c.field);
    }
}

TEST(FeedbackChecks, AttachmentSize)
{
    zkwtest::TempDir dir;
    // The limit is inclusive: 4 * 1024 * 1024 = 4194304 bytes are taken and 4194305 are too large.
    // An empty file is ignored, which is a different answer from too large.
    const struct {
        const char* name;
        qint64 size;
        TAttachmentChoice choice;
    } cases[] = {{"4 MB", 4194304, TAttachmentChoice::take},
                 {"one byte more", 4194305, TAttachmentChoice::tooLarge},
                 {"one byte", 1, TAttachmentChoice::take},
                 {"empty", 0, TAttachmentChoice::ignore}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name becomes the file name, so each size gets a file of its own and no length
        // is carried over from the case before.
        const QString file = dir.file(QString::fromLatin1(c.name) + QStringLiteral(".png"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Setting the length with resize gives the exact size without building 4 MB of data in
        // memory. The file is closed before the check looks at it.
        ASSERT_TRUE(f.resize(c.size));
        f.close();
        EXPECT_EQ(CheckAttachmentFile(file), c.choice);
    }
    // A path that leads to no file and a path to a folder are both answered with ignore, the same
    // as an empty file.
    EXPECT_EQ(CheckAttachmentFile(dir.file(QStringLiteral("missing.png"))), TAttachmentChoice::ignore);
    EXPECT_EQ(CheckAttachmentFile(dir.path()), TAttachmentChoice::ignore);
}

// This question opens each submission in these tests. Answering it with IDCANCEL ends the
// submission before an upload or a request.
const QString kAsk = QStringLiteral("是否确认提交？");
const QString kThanks = QStringLiteral("您的信息已提交，感谢您对岷安住房公积金网工作的支持。");
const QString kFailed = QStringLiteral("您的反馈提交失败！");

// What the upload saw when it was asked to send the attachment.
struct UploadSeen {
    // The order of the fields must match the braced list in uploadGives, which fills them by
    // position. Swapping two strings here would still compile and record them under the wrong
    // names.
    QString file, op, localFile, remoteFile, fileExt, accountType;
    bool isUP = false, compress = true;
    int isSuccess = -1;
};

class FeedbackOnline : public OnlineTest {
protected:
    // The uploader is reached through a reference to shared state, so the one in force is kept
    // here before a test replaces it.
    void SetUp() override
    {
        OnlineTest::SetUp();
        saved = FeedbackUpload();
    }
    void TearDown() override
    {
        // The replacement uploader holds a pointer to this fixture. Putting the saved one back
        // before the fixture is destroyed keeps later tests from calling into a dead object.
        FeedbackUpload() = saved;
        OnlineTest::TearDown();
    }
    // The upload stand-in: records what it was handed and gives `serverName` as the server's name.
    void uploadGives(const QString& serverName, const QString& error = {})
    {
        // The name and the error are captured by value because the function is called long after
        // uploadGives has returned. The globals are copied at the moment of the call, so the
        // record shows what was set up before the upload, not what was left after it.
        FeedbackUpload() = [this, serverName, error](const QString& file) {
            seen.append({file, SysInfo.Op, FtpParams.LocalFile, FtpParams.RemoteFile, FtpParams.fileExt,
                         FtpParams.accountType, FtpParams.isUP, FtpParams.istocompress, FtpParams.isSuccess});
            return TFeedbackUpload{serverName, error};
        };
    }
    // Writes the eight bytes of the PNG signature. The QFile closes when the function returns, so
    // the bytes are on disk before the caller uses the path.
    QString attachment(const QString& name)
    {
        const QString file = dir.file(name);
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write("\x89PNG\r\n\x1a\n");
        return file;
    }
    // The feedback of a user who finds the system unstable, with Chinese text, a blank and an "&".
    static TFeedbackInput unstable(const QString& file = {})
    {
        TFeedbackInput in;
        // This toggle comes on top of the guide tag that is on from the start, so the body sent
        // has both service_guide_place=1 and sys_unstable=1.
        in.tags.toggle(sys_unstable);
        in.memo = QStringLiteral("登录后 偶尔卡顿&等待");
        in.attachment = file;
        return in;
    }
    // The form body in its exact field order. The text is percent-encoded UTF-8, with the blank as
    // "+" and the "&" as %26; a bare "&" would end question_content early. The file name is
    // inserted unescaped, so callers must pass one that needs no encoding.
    static QByteArray body(const QByteArray& questionFile)
    {
        return "service_guide_place=1&convenient_process=0&syst_oper_smooth=0&biz_processing_failed=0"
               "&process_complicated=0&sys_unstable=1&nevg_other=0&other_content="
               "&question_content=%E7%99%BB%E5%BD%95%E5%90%8E+%E5%81%B6%E5%B0%94%E5%8D%A1%E9%A1%BF%26%E7%AD%89%E5%BE%85"
               "&question_file=" +
               questionFile + "&code=887460931205";
    }
    // The same form goes out on both transports but to different hosts. With connection type "1"
    // it reaches the business host with further fields behind it and a login; otherwise it reaches
    // the data host and must match to the last byte.
    void checkSent(const QByteArray& expected)
    {
        const auto log = centre->requests();
        // Exactly one request may have been logged, so callers that send more than once must clear
        // the log in between. The assertion also leaves this function before log[0] is read from
        // an empty list.
        ASSERT_EQ(log.size(), 1);
        const auto& r = log[0];
        EXPECT_EQ(r.path, root(QStringLiteral("/WTFKServlet")));
        EXPECT_EQ(r.method, QStringLiteral("POST"));
        EXPECT_TRUE(r.query.isEmpty());
        if (WebConnInfo.sConnType == QLatin1String("1")) {
            EXPECT_EQ(r.host, zkw::fake::Host::Business);
            // Only the part up to "ms=" is compared; the value behind it is left open.
            const QByteArray head = expected + "&iemode=NO_IE&unitcode=887460931205&cardid=ENT887460931205&ms=";
            EXPECT_EQ(r.body.left(head.size()), head);
            EXPECT_TRUE(r.login.ok());
        } else {
            EXPECT_EQ(r.host, zkw::fake::Host::Data);
            EXPECT_EQ(r.body, expected);
        }
    }

    FeedbackUploader saved;
    // Grows by one for each call of the replacement uploader and is not emptied by uploadGives, so
    // a test that loops has to clear it itself.
    QList<UploadSeen> seen;
};

TEST_F(FeedbackOnline, WithoutAttachmentOneRequestOnEachTransport)
{
    for (const char* connType : {"1", "0"}) {
        SCOPED_TRACE(connType);
        WebConnInfo.sConnType = QString::fromLatin1(connType);
        centre->clearRequests();
        centre->script(root(QStringLiteral("/WTFKServlet")), QByteArray("0"));
        // If the upload were called without an attachment, this name would turn up in
        // question_file and seen would not be empty.
        uploadGives(QStringLiteral("never"));
        zkwtest::ScriptedUi ui;
        ui.expectMessage(kAsk, IDOK).expectMessage(kThanks, IDOK, MsgIcon::Information);
        EXPECT_TRUE(SubmitFeedback(unstable()));
        checkSent(body(""));
        EXPECT_TRUE(seen.isEmpty());
        // The global record keeps the text as typed; the encoding is applied only to the request
        // body.
        EXPECT_EQ(WTFK.question_content, QStringLiteral("登录后 偶尔卡顿&等待"));
    }
}

// A default TFeedbackInput has just the guide tag and no texts. It is accepted, and the empty
// fields are still sent by name.
TEST_F(FeedbackOnline, SentAtOnceWithTheGuideTagAlone)
{
    WebConnInfo.sConnType = QStringLiteral("0");
    centre->script(root(QStringLiteral("/WTFKServlet")), QByteArray("0"));
    zkwtest::ScriptedUi ui;
    ui.expectMessage(kAsk, IDOK).expectMessage(kThanks);
    EXPECT_TRUE(SubmitFeedback(TFeedbackInput()));
    checkSent("service_guide_place=1&convenient_process=0&syst_oper_smooth=0&biz_processing_failed=0"
              "&process_complicated=0&sys_unstable=0&nevg_other=0&other_content=&question_content=&question_file="
              "&code=887460931205");
}

TEST_F(FeedbackOnline, AttachmentGoesUpFirstAndItsServerNameIsSent)
{
    for (const char* connType : {"1", "0"}) {
        SCOPED_TRACE(connType);
        WebConnInfo.sConnType = QString::fromLatin1(connType);
        centre->clearRequests();
        centre->script(root(QStringLiteral("/WTFKServlet")), QByteArray("0"));
        seen.clear();
        // Values from an earlier transfer are planted here. The checks below expect an empty
        // remote name and isSuccess 0, so the submission must reset both before it calls the
        // upload.
        FtpParams.RemoteFile = QStringLiteral("left over");
        FtpParams.isSuccess = 1;
        // The server's name differs from the local Chinese file name, so the body check can tell
        // which of the two was sent.
        uploadGives(QStringLiteral("fk_20240115_887460931205.png"));
        const QString file = attachment(QStringLiteral("问题截图.png"));
        zkwtest::ScriptedUi ui;
        ui.expectMessage(kAsk, IDOK).expectMessage(kThanks);
        EXPECT_TRUE(SubmitFeedback(unstable(file)));
        // The upload form turns this operation into upload type 997, announcing the extension:
        // "...&type=997&fileext=.png".
        ASSERT_EQ(seen.size(), 1);
        const UploadSeen& u = seen[0];
        EXPECT_EQ(u.file, file);
        EXPECT_EQ(u.op, QStringLiteral("问题反馈_上传文件"));
        EXPECT_EQ(u.localFile, file);
        EXPECT_EQ(u.fileExt, QStringLiteral(".png"));
        EXPECT_EQ(u.accountType, QStringLiteral("1"));
        EXPECT_TRUE(u.remoteFile.isEmpty());
        EXPECT_TRUE(u.isUP);
        EXPECT_FALSE(u.compress);
        EXPECT_EQ(u.isSuccess, 0);
        checkSent(body("fk_20240115_887460931205.png"));
        EXPECT_EQ(WTFK.question_file, QStringLiteral("fk_20240115_887460931205.png"));
    }
}

// An upload without a server name ends the submission. With an empty error no further message may
// appear; with a reason, that text is shown with the error icon.
TEST_F(FeedbackOnline, FailedUploadSendsNothing)
{
    WebConnInfo.sConnType = QStringLiteral("1");
    const QString file = attachment(QStringLiteral("a.png"));
    {
        SCOPED_TRACE("the upload form told the user");
        uploadGives({});
        zkwtest::ScriptedUi ui;
        ui.expectMessage(kAsk, IDOK);
        EXPECT_FALSE(SubmitFeedback(unstable(file)));
    }
    {
        SCOPED_TRACE("the upload gave its reason");
        uploadGives({}, QStringLiteral("没有该上传文件！"));
        zkwtest::ScriptedUi ui;
        ui.expectMessage(kAsk, IDOK).expectMessage(QStringLiteral("没有该上传文件！"), IDOK, MsgIcon::Error);
        EXPECT_FALSE(SubmitFeedback(unstable(file)));
    }
    // The list is not cleared between the two blocks, so 2 means each submission did reach the
    // upload. The empty log then shows that neither went on to the feedback request.
    EXPECT_EQ(seen.size(), 2);
    EXPECT_TRUE(centre->requests().isEmpty());
}

// The program's own upload: the attachment goes to the upload servlet as type 997, and only the name the
// server gave goes into the feedback; an upload answered "error" stops the feedback.
TEST_F(FeedbackOnline, AttachmentThroughTheProgramsUpload)
{
    FeedbackUpload() = saved;
    WebConnInfo.sConnType = QStringLiteral("0");
    const QString file = attachment(QStringLiteral("shot.png"));
    centre->script(root(QStringLiteral("/UploadNewServlet")), QByteArray("887460931205_20260315_shot.png"));
    centre->script(root(QStringLiteral("/WTFKServlet")), QByteArray("0"));
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(kAsk, IDOK).expectMessage(kThanks);
        EXPECT_TRUE(SubmitFeedback(unstable(file)));
    }
    // The order matters: the upload has to be answered first, since its reply supplies the
    // question_file value of the second request.
    auto log = centre->requests();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].path, root(QStringLiteral("/UploadNewServlet")));
    EXPECT_TRUE(log[0].query.endsWith("&type=997&fileext=.png")) << log[0].query.toStdString();
    // The file's bytes travel as the raw request body, without a form around them; type and
    // extension are in the query.
    EXPECT_EQ(log[0].body, QByteArray("\x89PNG\r\n\x1a\n"));
    EXPECT_EQ(log[1].body, body("887460931205_20260315_shot.png"));

    centre->clearRequests();
    centre->script(root(QStringLiteral("/UploadNewServlet")), QByteArray("error"));
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(kAsk, IDOK).expectMessage(QStringLiteral("上传文件失败！"));
        EXPECT_FALSE(SubmitFeedback(unstable(file)));
    }
    log = centre->requests();
    // One request only: after the answer "error" the feedback servlet is not called, although a
    // good reply was scripted for it earlier in the test.
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].path, root(QStringLiteral("/UploadNewServlet")));
}

TEST_F(FeedbackOnline, CancelAndRefusal)
{
    WebConnInfo.sConnType = QStringLiteral("0");
    uploadGives(QStringLiteral("x.png"));
    {
        zkwtest::ScriptedUi ui;
        // Cancelling comes before the attachment is handled, so neither the uploader nor the
        // centre hears of the submission.
        ui.expectMessage(kAsk, IDCANCEL);
        EXPECT_FALSE(SubmitFeedback(unstable(attachment(QStringLiteral("b.png")))));
        EXPECT_TRUE(seen.isEmpty());
        EXPECT_TRUE(centre->requests().isEmpty());
    }
    // A reply other than "0" here means failure, even a readable one such as "busy". The last
    // reply brings a network message first and then the same failure message as the others.
    for (const char* reply : {"1;拒绝", "busy", "乱码"}) {
        SCOPED_TRACE(reply);
        centre->script(root(QStringLiteral("/WTFKServlet")), QByteArray(reply));
        zkwtest::ScriptedUi ui;
        ui.expectMessage(kAsk, IDOK);
        if (QByteArray(reply) == "乱码")
            ui.expectMessage(QStringLiteral("网络连接失败"));
        ui.expectMessage(kFailed, IDOK, MsgIcon::Information);
        EXPECT_FALSE(SubmitFeedback(unstable()));
    }
}

} // namespace
