#pragma once

// The home frame in the main window's desktop: the unit's tiles, the reminders and the rolling pictures.
// Where everything goes and what it says come from HomeFrame.h.

#include "HomeFrame.h"

#include <QDate>
#include <QObject>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QTimer;
class TfMain;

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
    void Add(const TRollPicture& picture);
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
    QList<TRollPicture> FImageStreamList;
};

class TfFrmMainBody : public QWidget {
    Q_OBJECT
public:
    explicit TfFrmMainBody(QWidget* parent = nullptr);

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

public slots:
    // Loads the pictures, builds the areas, places the controls and starts the rolling.
    void Refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The main window's home frame step: installs MainSteps().createHomeFrame.
void InstallHomeFrame();
