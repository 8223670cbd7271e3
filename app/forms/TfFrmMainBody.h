#pragma once

// The home frame in the main window's desktop: the unit's tiles, the reminders and the rolling pictures.
// Where everything goes and what it says come from HomeFrame.h. The centre's notice pictures are fetched
// on a worker thread and handed back by a queued signal; the frame never waits for them.

#include "HomeFrame.h"

#include <QDate>
#include <QImage>
#include <QObject>
#include <QWidget>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QThread;
class QTimer;
class TfMain;

// A rolling picture with its decoded image at the size it is shown.
struct TRollShown {
    TRollPicture picture;
    QImage image;
};

// The rolling pictures: the main picture with its two arrows, and the pictures' list.
class TRollImage : public QObject {
    Q_OBJECT
public:
    explicit TRollImage(QWidget* frame);

    QLabel* ImageMain() const { return FImageMain; }
    QLabel* ImageLeft() const { return FImageLeft; }
    QLabel* IMageRight() const { return FIMageRight; }
    int ImageMainTransparentSize() const { return FImageMainTransparentSize; }
    void setImageMainTransparentSize(int size) { FImageMainTransparentSize = size; }

    void Clear();
    // Decoded here (a picture that does not decode shows nothing).
    void Add(const TRollPicture& picture);
    void Add(const TRollPicture& picture, const QImage& shown);
    // The pictures replaced by `pictures`, the index kept where it still points at one, the current shown.
    void Replace(const QList<TRollShown>& pictures);
    int Count() const { return int(FImageStreamList.size()); }
    int Index() const { return FImageMainIndex; }
    const TRollPicture* Current() const;

    // The main picture over `rectReal`, the arrows on it, and the shown picture.
    void Place(const QRect& rectReal);
    void ShowCurrent();
    void Next();
    void Previous();

    // The pointer entered the main picture; it left one of the three for `pointer` (frame pixels).
    void MouseEnter();
    void MouseLeave(const QPoint& pointer);
    bool ArrowsShown() const { return FIsShowLeftRight; }

signals:
    void mainClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showArrows(bool show);

    QLabel* FImageMain;
    QLabel* FImageLeft;
    QLabel* FIMageRight;
    int FImageMainTransparentSize = 0;
    bool FIsShowLeftRight = false;
    int FImageMainIndex = 0;
    QList<TRollShown> FImageStreamList;
};

class TfFrmMainBody : public QWidget {
    Q_OBJECT
public:
    explicit TfFrmMainBody(QWidget* parent = nullptr);
    // A notice fetch still running is told to stop before its next picture and left to end on its own.
    ~TfFrmMainBody() override;

    QLabel* imgBackground;
    QLabel* imgAreaUnitInfo;
    QLabel* imgAreaUnitInfoJB;
    QLabel* imgAreaUnitInfoBC;
    QLabel* imgAreaMessage;
    // Label0/1 unit name and card, Label2-5 the basic tile, Label6-9 the supplementary tile, Label10-17 the
    // reminders in pairs.
    std::array<QLabel*, 18> Label;
    QTimer* Timer1;
    TRollImage* RollImage1;
    THomeAreas areas;
    TUnitInfoNew UnitInfoNew;
    // Today's date, for the payment reminder.
    std::function<QDate()> Today = [] { return QDate::currentDate(); };

    void LoadImages();
    void BuildAreas();
    void BuildAreas(const THomeUnitData& unit);
    void PlaceControls();
    void Timer1Timer();
    void ImageMainClick();

    // The notice pictures of the current list are still being fetched.
    bool NoticeFetchPending() const { return !fetchingKey_.isEmpty(); }

public slots:
    // Loads the pictures, builds the areas, places the controls and starts the rolling; the notice
    // pictures of a list not fetched yet join the rolling when they arrive.
    void Refresh();

signals:
    // The fetched notice pictures now roll.
    void noticePicturesReady();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct NoticeFetch {
        QThread* thread;
        std::shared_ptr<std::atomic_bool> cancelled;
    };
    void startNoticeFetch(const TRollNoticeList& list);
    void cancelNoticeFetches();

    QList<TRollShown> programPictures_;
    // The notice pictures of the list last fetched (`noticeKey_`): a Refresh after each download fetches
    // them again only when the list changed (the frame lives for one sign-in).
    QStringList noticeKey_;
    QList<TRollShown> notices_;
    // The list being fetched; empty when none is.
    QStringList fetchingKey_;
    // Fetches not finished yet, a cancelled one included.
    QList<NoticeFetch> fetches_;
};

// The main window's home frame step: installs MainSteps().createHomeFrame.
void InstallHomeFrame();
