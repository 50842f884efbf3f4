#include "ucGrivo.h"

#include "Database.h"
#include "GrivoHost.h"
#include "GrivoLibrary_p.h"
#include "basConvert.h"
#include "frmList.h"
#include "tyPoint.h"
#include "ucGrivo_p.h"

#include <QGuiApplication>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <cmath>

using grivo::Dialogs;
namespace convert = grivo::convert;

namespace {
constexpr double SurfaceOffsetTwips = 15; // pic_main sits this far inside the body, never changed
using grivo::convert::CR;

// Faces of the original platform map to installed ones with the same metrics.
void installFontSubstitutes()
{
    static const bool done = [] {
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        return true;
    }();
    Q_UNUSED(done);
}

QPixmap renderIcon(const QString &resource, int size)
{
    QSvgRenderer renderer(resource);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

struct BusyGuardScope {
    BusyGuardScope() { GrivoLibrary::BusyGuard = true; }
    ~BusyGuardScope() { GrivoLibrary::BusyGuard = false; }
};
} // namespace

GrivoHost::~GrivoHost() = default;

QFont GrivoHost::ambientFont() const
{
    return QGuiApplication::font();
}

// ============================================================================================
// Life cycle and layout
// ============================================================================================

ucGrivoPrivate::ucGrivoPrivate(ucGrivo *control, GrivoHost *containerHost)
    : q(control)
    , host(containerHost)
{
}

ucGrivoPrivate::~ucGrivoPrivate() = default;

bool ucGrivoPrivate::isRunTime() const
{
    return !host || host->userMode();
}

void ucGrivoPrivate::notify(const char *property)
{
    Q_EMIT q->propertyChanged(QString::fromLatin1(property));
}

Dialogs::Answer ucGrivoPrivate::message(const QString &text, Dialogs::Buttons buttons, Dialogs::Icon icon,
                                        const QString &title, int defaultButton)
{
    return Dialogs::show(text, buttons, icon, title.isEmpty() ? GrivoLibrary::title() : title, defaultButton,
                         q->window());
}

void ucGrivoPrivate::Create()
{
    installFontSubstitutes();

    if (const auto march31 = convert::parseDate(QStringLiteral("31/03/1999")))
        GrivoLibrary::ShortDatePattern = GrivoLibrary::detectShortDatePattern(convert::shortDateText(*march31));
    GrivoLibrary::DecimalSeparator = GrivoLibrary::detectDecimalSeparator(convert::formatNumber(12.34, QStringLiteral("0.00")));

    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpiX = screen ? screen->logicalDotsPerInchX() : 96.0;
    const double dpiY = screen ? screen->logicalDotsPerInchY() : 96.0;
    TwipsPerPixelX = 1440.0 / dpiX;
    TwipsPerPixelY = 1440.0 / dpiY;

    Errore.clear();
    ControlFolder = GrivoLibrary::withTrailingSeparator(GrivoLibrary::libraryFolder());
    flagExit = false;

    q->setAutoFillBackground(true);
    pic_main = new grivo::DrawingSurface(q);
    pic_main->setObjectName(QStringLiteral("pic_main"));
    pic_main->setTwipsPerPixel(TwipsPerPixelX, TwipsPerPixelY);
    pic_main->setSurfaceFont(QGuiApplication::font());
    pic_main->move(int(std::lround(SurfaceOffsetTwips / TwipsPerPixelX)),
                   int(std::lround(SurfaceOffsetTwips / TwipsPerPixelY)));
    pic_icon = new QLabel(q);
    pic_icon->setObjectName(QStringLiteral("pic_icon"));
    pic_icon->setPixmap(renderIcon(QStringLiteral(":/grivo/grivo.svg"), 32));
    pic_icon->hide();

    QObject::connect(pic_main, &grivo::DrawingSurface::mousePressed, q,
                     [this](short button, short shift, float x, float y) { SurfaceMousePress(button, shift, x, y); });
    QObject::connect(pic_main, &grivo::DrawingSurface::mouseMoved, q, [this](short button, short shift, float x, float y) {
        if (isRunTime())
            Q_EMIT q->MouseMove(button, shift, x, y);
    });
    QObject::connect(pic_main, &grivo::DrawingSurface::mouseReleased, q,
                     [this](short button, short shift, float x, float y) {
                         if (isRunTime())
                             Q_EMIT q->MouseUp(button, shift, x, y);
                     });
    QObject::connect(pic_main, &grivo::DrawingSurface::mouseDoubleClicked, q, [this] { MapDoubleClick(); });
}

void ucGrivoPrivate::Initialise()
{
    autoRedraw = true;
    autoSize = false;
    baseStep = 30;
    borderStyle = 0;
    bottomScale = 240;
    clipControls = true;
    currentX = currentY = 0;
    delay = 0;
    drawWidth = 1;
    enableMenu = true;
    Errore.clear();
    flagExit = false;
    backColor = 0xFFC0C0;
    foreColor = 0x0000FF;
    gridColor = titleColor = textColor = 0;
    height = 6200;
    width = 9600;
    leftScale = rightScale = 480;
    topScale = 240;
    mapStyle = 0;
    minX = minY = 0;
    maxX = maxY = 100;
    mouseScan = false;
    mouseValueX = mouseValueY = grivo::Variant::integer(0);
    picture = QPixmap();
    title.clear();
    unitX = unitY = 10;
    viewGrid = viewPoints = false;
    xAsDate = yAsDate = false;

    pic_main->setAutoRedraw(true);
    pic_main->setBorderStyle(0);
    pic_main->setPenWidth(1);
    resizeBody(width, height);
    pic_main->setBackColor(convert::colorFromValue(backColor));
    pic_main->setForeColor(convert::colorFromValue(foreColor));
    pic_main->setFillColor(convert::colorFromValue(foreColor));
}

void ucGrivoPrivate::RunTimeSetup()
{
    Points = std::make_unique<clsPoints>();
    if (mapStyle == ucGrivo::Grivo)
        OpenRouteDatabase();
}

void ucGrivoPrivate::Terminate()
{
    // Every step runs even when an earlier one fails.
    const auto step = [](auto &&action) {
        try {
            action();
        } catch (...) {
            // intended: termination swallows every failure and goes on
        }
    };
    flagExit = true;
    step([this] {
        if (!NewRoutePending)
            return;
        const auto answer = message(QStringLiteral("Un nuovo tracciato si trova ancora in memoria") + CR
                                        + QStringLiteral("ma non è stato salvato nel database.") + CR + CR
                                        + QStringLiteral("Vuoi salvare il tracciato ?"),
                                    Dialogs::Buttons::YesNo, Dialogs::Icon::Question);
        if (answer == Dialogs::Answer::Yes)
            routeConnection().commit();
        else
            routeConnection().rollback();
    });
    step([] { frmList::closeInstance(); });
    step([this] {
        if (RouteConnection && RouteConnection->isOpen())
            RouteConnection->close();
        RouteConnection.reset();
    });
    Points.reset();
}

QSizeF ucGrivoPrivate::bodyTwips() const
{
    const QSize expected(int(std::lround(requestedBodyTwips.width() / TwipsPerPixelX)),
                         int(std::lround(requestedBodyTwips.height() / TwipsPerPixelY)));
    if (requestedBodyTwips.isValid() && expected == q->size())
        return requestedBodyTwips;
    return QSizeF(q->width() * TwipsPerPixelX, q->height() * TwipsPerPixelY);
}

void ucGrivoPrivate::resizeBody(double widthTwips, double heightTwips)
{
    requestedBodyTwips = QSizeF(widthTwips, heightTwips);
    const QSize pixels(int(std::lround(widthTwips / TwipsPerPixelX)), int(std::lround(heightTwips / TwipsPerPixelY)));
    q->resize(pixels);
    // The resize event comes late or not at all (hidden body, same pixels); lay out now.
    Layout();
}

void ucGrivoPrivate::Layout()
{
    if (GrivoLibrary::BusyGuard || flagExit || !pic_main)
        return;
    if (autoSize && pic_main->hasPicture()) {
        BusyGuardScope guard;
        resizeBody(2 * SurfaceOffsetTwips + pic_main->outerWidthTwips(),
                   2 * SurfaceOffsetTwips + pic_main->outerHeightTwips());
        return;
    }
    const QSizeF body = bodyTwips();
    const double width = body.width() - 2 * SurfaceOffsetTwips;
    const double height = body.height() - 2 * SurfaceOffsetTwips;
    if (width < 0 || height < 0)
        return; // a body smaller than the frame: the surface keeps its size
    pic_main->setOuterSizeTwips(width, height);
}

void ucGrivoPrivate::FramePress(short button, short shift, float x, float y)
{
    SurfaceMousePress(button, shift, x, y);
}

void ucGrivoPrivate::SurfaceMousePress(short button, short shift, float x, float y)
{
    if (!isRunTime())
        return;
    Q_EMIT q->MouseDown(button, shift, x, y);
}

// ============================================================================================
// Shared services
// ============================================================================================

void ucGrivoPrivate::PrintTitle()
{
    if (!q->isEnabled())
        return;
    pic_main->setCurrentX(pic_main->textWidth(QStringLiteral("x")));
    pic_main->setCurrentY(0);
    pic_main->setForeColor(convert::colorFromValue(titleColor));
    pic_main->printText(title);
}

void ucGrivoPrivate::StopDrawing()
{
    DrawingInProgress = false;
    DrawingPaused = false;
    if (mapStyle == ucGrivo::Grivo)
        UpdateRouteMenus();
    flagExit = true;
    pic_main->clear();
}

void ucGrivoPrivate::UpdateRouteMenus()
{
    if (!enableMenu)
        return;
    if (!DrawingInProgress) {
        menus.execCaption = QStringLiteral("Esegui tracciato");
        menus.execSystemCaption = QStringLiteral("Esegui tracciato...");
    } else if (!DrawingPaused) {
        menus.execCaption = QStringLiteral("Interrompi disegno in corso");
        menus.execSystemCaption = menus.execCaption;
    }
    const bool idle = !DrawingInProgress;
    menus.viewEnabled = menus.removeEnabled = menus.lineDrawEnabled = menus.pointDrawEnabled = idle;
    menus.xyStyleEnabled = idle;
    menus.cancelEnabled = !idle;
}

void ucGrivoPrivate::EnableRouteMenus(bool enable)
{
    menus.viewEnabled = menus.execEnabled = menus.cancelEnabled = enable;
    menus.removeEnabled = menus.lineDrawEnabled = menus.pointDrawEnabled = enable;
}

// ============================================================================================
// The control
// ============================================================================================

ucGrivo::ucGrivo(QWidget *parent, GrivoHost *host)
    : QWidget(parent)
    , d(std::make_unique<ucGrivoPrivate>(this, host))
{
    d->Create();
    d->Initialise();
    // Without a property store the run-time setup follows the new control's defaults.
    if (d->isRunTime())
        d->RunTimeSetup();
}

ucGrivo::~ucGrivo()
{
    d->Terminate();
}

void ucGrivo::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    d->Layout();
}

void ucGrivo::mousePressEvent(QMouseEvent *event)
{
    // A press on the frame around the surface counts as a press on the surface, unshifted.
    const QPointF pos = event->position();
    short button = 0, shift = 0;
    if (event->button() == Qt::LeftButton)
        button = 1;
    else if (event->button() == Qt::RightButton)
        button = 2;
    else if (event->button() == Qt::MiddleButton)
        button = 4;
    if (event->modifiers() & Qt::ShiftModifier)
        shift |= 1;
    if (event->modifiers() & Qt::ControlModifier)
        shift |= 2;
    if (event->modifiers() & Qt::AltModifier)
        shift |= 4;
    d->FramePress(button, shift, float(pos.x() * d->TwipsPerPixelX), float(pos.y() * d->TwipsPerPixelY));
}

// --- Appearance and the drawing surface ------------------------------------------------------

bool ucGrivo::AutoRedraw() const { return d->autoRedraw; }

void ucGrivo::setAutoRedraw(bool value)
{
    d->autoRedraw = value;
    d->pic_main->setAutoRedraw(value);
    d->notify("AutoRedraw");
}

bool ucGrivo::AutoSize() const { return d->autoSize; }

void ucGrivo::setAutoSize(bool value)
{
    d->autoSize = value;
    d->pic_main->setAutoSize(value);
    d->Layout();
    d->notify("AutoSize");
}

ucGrivo::enBorderStyle ucGrivo::BorderStyle()
{
    d->borderStyle = d->pic_main->borderStyle();
    return enBorderStyle(d->borderStyle);
}

void ucGrivo::setBorderStyle(enBorderStyle value)
{
    d->borderStyle = value;
    d->pic_main->setBorderStyle(int(std::int16_t(value)));
    d->Layout();
    d->notify("BorderStyle");
}

QPixmap ucGrivo::Picture() const { return d->picture; }

void ucGrivo::setPicture(const QPixmap &value)
{
    d->picture = value;
    d->pic_main->setPicture(value);
    if (d->autoSize)
        d->Layout();
    d->notify("Picture");
}

int ucGrivo::Width() const { return d->width; }

void ucGrivo::setWidth(int value)
{
    d->width = value;
    d->resizeBody(value, d->bodyTwips().height());
    d->notify("Width");
}

int ucGrivo::Height() const { return d->height; }

void ucGrivo::setHeight(int value)
{
    d->height = value;
    d->resizeBody(d->bodyTwips().width(), value);
    d->notify("Height");
}

uint ucGrivo::BackColor() const { return d->backColor; }

void ucGrivo::setBackColor(uint value)
{
    d->backColor = value;
    const QColor color = convert::colorFromValue(value);
    d->pic_main->setBackColor(color);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    QWidget::setPalette(palette);
    d->notify("BackColor");
}

uint ucGrivo::ForeColor() const { return d->foreColor; }

void ucGrivo::setForeColor(uint value)
{
    d->foreColor = value;
    d->pic_main->setForeColor(convert::colorFromValue(value));
    d->pic_main->setFillColor(convert::colorFromValue(value));
    d->notify("ForeColor");
}

uint ucGrivo::TitleColor() const { return d->titleColor; }

void ucGrivo::setTitleColor(uint value)
{
    d->titleColor = value;
    d->notify("TitleColor");
}

uint ucGrivo::TextColor() const { return d->textColor; }

void ucGrivo::setTextColor(uint value)
{
    d->textColor = value;
    d->notify("TextColor");
}

bool ucGrivo::Enabled() const { return isEnabled(); }

void ucGrivo::setEnabled(bool value)
{
    QWidget::setEnabled(value);
    d->notify("Enabled");
}

QFont ucGrivo::Font() const { return d->pic_main->surfaceFont(); }

void ucGrivo::setFont(const QFont &value)
{
    d->pic_main->setSurfaceFont(value);
    d->notify("Font");
}

short ucGrivo::DrawWidth() const { return d->drawWidth; }

void ucGrivo::setDrawWidth(short value)
{
    short width = 1;
    try {
        int w = value <= 0 ? 1 : value;
        const float surfaceWidth = float(d->pic_main->scaleWidth());
        // The half width has to fit an Integer, as the bound's own arithmetic did.
        (void)convert::toInteger(surfaceWidth / 2.0f);
        if (surfaceWidth / 2 < float(w))
            w = convert::toLong(surfaceWidth) / 2;
        width = convert::toInteger(w);
    } catch (const grivo::Error &) {
        width = 1; // the failure is not reported, as documented
    }
    d->drawWidth = width;
    d->pic_main->setPenWidth(width);
    d->notify("DrawWidth");
}

float ucGrivo::CurrentX() const { return d->currentX; }

void ucGrivo::setCurrentX(float value)
{
    d->currentX = value;
    if (d->isRunTime())
        d->pic_main->setCurrentX(value);
    d->notify("CurrentX");
}

float ucGrivo::CurrentY() const { return d->currentY; }

void ucGrivo::setCurrentY(float value)
{
    d->currentY = value;
    if (d->isRunTime())
        d->pic_main->setCurrentY(value);
    d->notify("CurrentY");
}

QString ucGrivo::Title() const { return d->title; }

void ucGrivo::setTitle(const QString &value)
{
    d->title = convert::trimBlanks(value);
    if (d->isRunTime() && !d->title.isEmpty())
        d->PrintTitle();
    d->notify("Title");
}

bool ucGrivo::ClipControls() const { return d->pic_main->clipChildren(); }

void ucGrivo::setClipControls(bool)
{
    d->clipControls = true;
    if (!d->isRunTime()) {
        d->message(QStringLiteral("Impossibile assegnare a una proprietà di sola lettura.") + CR + CR
                       + QStringLiteral("La proprietà 'ClipControls' deve essere impostata a 'True'"),
                   Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
    }
}

int ucGrivo::hDC() const
{
    // X11 has no device contexts: the drawable of the surface is its window.
    return int(d->pic_main->winId());
}

int ucGrivo::hwnd() const
{
    return int(d->pic_main->winId());
}

float ucGrivo::TextHeight(const QString &strLine) const
{
    return float(d->pic_main->textHeight(strLine));
}

float ucGrivo::TextWidth(const QString &strLine) const
{
    return float(d->pic_main->textWidth(strLine));
}

void ucGrivo::About()
{
    throw grivo::Error::notAvailable(QStringLiteral("About"));
}

// --- Tracing properties ------------------------------------------------------------------------

float ucGrivo::BaseStep() const { return d->baseStep; }

void ucGrivo::setBaseStep(float value)
{
    d->baseStep = std::clamp(value, 0.0f, 64000.0f);
    d->notify("BaseStep");
}

float ucGrivo::Delay() const { return d->delay; }

void ucGrivo::setDelay(float value)
{
    d->delay = std::clamp(value, 0.0f, 60000.0f);
    d->notify("Delay");
}

bool ucGrivo::ViewPoints() const { return d->viewPoints; }

void ucGrivo::setViewPoints(bool value)
{
    d->viewPoints = value;
    d->notify("ViewPoints");
}

bool ucGrivo::FlagExit() const { return d->flagExit; }

void ucGrivo::setFlagExit(bool value)
{
    if (!d->isRunTime())
        throw grivo::Error(grivo::errors::FlagExitAtDesignTime,
                           QStringLiteral("Impossibile impostare FlagExit in fase di progettazione"));
    d->flagExit = value;
    if (value)
        d->StopDrawing();
    d->notify("FlagExit");
}

QString ucGrivo::Errore() const { return d->Errore; }

// --- Points ------------------------------------------------------------------------------------

namespace {
clsPoints &pointsOf(const std::unique_ptr<clsPoints> &points)
{
    // At design time there is no collection, as a member call on a missing object fails.
    if (!points)
        throw grivo::Error::objectNotSet();
    return *points;
}
} // namespace

bool ucGrivo::Point_Add(const QVariant &x, const QVariant &Y, const QString &Key)
{
    if (!d->isRunTime())
        return false;
    try {
        if (d->mapStyle == ScaleSystem) {
            const auto report = [](const QString &axis, const QString &value, const QString &min, const QString &max) {
                return axis + QStringLiteral(": ''") + value + QStringLiteral("''") + CR + QStringLiteral("Min") + axis
                       + QStringLiteral(": ''") + min + QStringLiteral("''") + CR + QStringLiteral("Max") + axis
                       + QStringLiteral(": ''") + max + QStringLiteral("''") + CR + CR;
            };
            const auto check = [&](const QVariant &raw, bool asDate, float min, float max, const QString &axis,
                                   int belowError, int aboveError) {
                const grivo::Variant value = grivo::Variant::fromQVariant(raw);
                double number = 0;
                QString minText, maxText;
                if (asDate) {
                    const auto serial = value.isNumber() ? std::optional<double>(value.number()) : convert::dateSerialOf(value);
                    if (!serial)
                        throw grivo::Error::typeMismatch();
                    number = *serial;
                    minText = convert::text(grivo::Variant::date(min));
                    maxText = convert::text(grivo::Variant::date(max));
                } else {
                    number = convert::toDouble(value);
                    minText = convert::text(grivo::Variant::single(min));
                    maxText = convert::text(grivo::Variant::single(max));
                }
                const QString details = report(axis, convert::text(value), minText, maxText);
                if (number < min)
                    throw grivo::Error(belowError, details + QStringLiteral("Il valore %1 è minore del minimo Min%1 assegnato.").arg(axis));
                if (number > max)
                    throw grivo::Error(aboveError, details + QStringLiteral("Il valore %1 è maggiore del massimo Max%1 assegnato.").arg(axis));
            };
            const float minXValue = MinX().toFloat(), maxXValue = MaxX().toFloat();
            check(x, d->xAsDate, minXValue, maxXValue, QStringLiteral("X"), grivo::errors::XBelowMin, grivo::errors::XAboveMax);
            const float minYValue = MinY().toFloat(), maxYValue = MaxY().toFloat();
            check(Y, d->yAsDate, minYValue, maxYValue, QStringLiteral("Y"), grivo::errors::YBelowMin, grivo::errors::YAboveMax);
        }
        pointsOf(d->Points).Add(x, Y, convert::trimBlanks(Key));
        return true;
    } catch (const grivo::Error &error) {
        d->Errore = error.description();
        throw;
    }
}

tyPoint *ucGrivo::Point_Item(const QVariant &Index)
{
    return pointsOf(d->Points).Item(Index);
}

int ucGrivo::Point_Index(const QString &Key)
{
    return pointsOf(d->Points).Index(Key);
}

int ucGrivo::Point_Count()
{
    return pointsOf(d->Points).Count();
}

void ucGrivo::Point_Clear()
{
    pointsOf(d->Points).Clear();
}

// --- Map mode and routes ---------------------------------------------------------------------

ucGrivo::enMapStyle ucGrivo::MapStyle() const { return enMapStyle(d->mapStyle); }

void ucGrivo::setMapStyle(enMapStyle value)
{
    d->mapStyle = value;
    d->notify("MapStyle");
}

bool ucGrivo::EnableMenu() const { return d->enableMenu; }

void ucGrivo::setEnableMenu(bool value)
{
    d->enableMenu = value;
    d->notify("EnableMenu");
}

QString ucGrivo::Tracciato() const { return d->CurrentRoute; }

bool ucGrivo::DisegnaTracciato(const QString &DrawName)
{
    if (!isEnabled())
        return false;
    try {
        d->PreviousRoute = d->CurrentRoute;
        d->CurrentRoute = convert::trimBlanks(DrawName);
        return d->PlayRoute(false);
    } catch (const ucGrivoPrivate::ControlDestroyed &) {
        return false; // the control went away while events ran; nothing of it may be touched
    }
}

// --- Scale system: plain stored properties -----------------------------------------------------

bool ucGrivo::ViewGrid() const { return d->viewGrid; }

void ucGrivo::setViewGrid(bool value)
{
    d->viewGrid = value;
    d->notify("ViewGrid");
}

uint ucGrivo::GridColor() const { return d->gridColor; }

void ucGrivo::setGridColor(uint value)
{
    d->gridColor = value;
    d->notify("GridColor");
}

bool ucGrivo::MouseScan() const { return d->mouseScan; }

void ucGrivo::setMouseScan(bool value)
{
    d->mouseScan = value;
    d->notify("MouseScan");
}

QVariant ucGrivo::MouseValueX() const { return d->mouseValueX.toQVariant(); }
QVariant ucGrivo::MouseValueY() const { return d->mouseValueY.toQVariant(); }

void ucGrivo::EditScaleSetting(short, const QString &)
{
    throw grivo::Error::notAvailable(QStringLiteral("EditScaleSetting"));
}

// ============================================================================================
// Dispatch identifiers
// ============================================================================================

const QList<ucGrivo::DispatchEntry> &ucGrivo::dispatchTable()
{
    static const QList<DispatchEntry> table = {
        {0x60030031, "EditScaleSetting"}, {0x60030053, "Disegna"},      {0x60030054, "DisegnaTracciato"},
        {0x60030055, "Clear"},            {0x68030028, "AutoRedraw"},   {0x68030027, "AutoSize"},
        {0x68030026, "BaseStep"},         {0x68030025, "BorderStyle"},  {0x68030024, "Delay"},
        {0x68030023, "DrawWidth"},        {0x68030022, "FlagExit"},     {0x68030021, "Errore"},
        {0x68030020, "Picture"},          {0x6803001f, "Width"},        {0x6803001e, "Height"},
        {-552, "About"},                  {0x6803001d, "BackColor"},    {0x6803001c, "Enabled"},
        {0x6803001b, "ForeColor"},        {0x6803001a, "hDC"},          {0x68030019, "hwnd"},
        {0x68030018, "CurrentX"},         {0x68030017, "CurrentY"},     {-512, "Font"},
        {0x6003005c, "TextHeight"},       {0x6003005d, "TextWidth"},    {0x68030016, "Title"},
        {0x68030015, "Tracciato"},        {0x68030014, "EnableMenu"},   {0x6003005f, "DrawLine"},
        {0x68030013, "ViewPoints"},       {0x60030060, "Point_Add"},    {0x60030061, "Point_Item"},
        {0x60030062, "Point_Index"},      {0x60030063, "Point_Count"},  {0x60030064, "Point_Clear"},
        {0x68030012, "MinX"},             {0x68030011, "MaxX"},         {0x68030010, "MinY"},
        {0x6803000f, "MaxY"},             {0x6803000e, "ViewGrid"},     {0x60030068, "SetScaleUnit"},
        {0x6803000d, "LeftScale"},        {0x6803000c, "TopScale"},     {0x6803000b, "RightScale"},
        {0x6803000a, "BottomScale"},      {0x68030009, "UnitX"},        {0x68030008, "UnitY"},
        {0x68030007, "MapStyle"},         {0x68030006, "GridColor"},    {0x68030005, "MouseValueX"},
        {0x68030004, "MouseValueY"},      {0x68030003, "MouseScan"},    {0x68030002, "XAsDate"},
        {0x68030001, "YAsDate"},          {0x68030000, "ClipControls"}, {0x600300a4, "PrintText"},
        {0x6803006a, "TitleColor"},       {0x68030069, "TextColor"},
    };
    return table;
}

QVariant ucGrivo::invokeDispatch(int dispatchId, const QVariantList &arguments)
{
    const auto &table = dispatchTable();
    const auto entry = std::find_if(table.begin(), table.end(), [dispatchId](const DispatchEntry &e) { return e.id == dispatchId; });
    if (entry == table.end())
        throw grivo::Error(438, QStringLiteral("Proprietà o metodo non supportati dall'oggetto"));

    const QMetaObject *meta = metaObject();
    const int propertyIndex = meta->indexOfProperty(entry->member);
    if (propertyIndex >= 0) {
        const QMetaProperty property = meta->property(propertyIndex);
        if (arguments.isEmpty())
            return property.read(this);
        QVariant value = arguments.first();
        if (!property.isWritable() || !value.convert(property.metaType()) || !property.write(this, value))
            throw grivo::Error(438, QStringLiteral("Proprietà o metodo non supportati dall'oggetto"));
        return QVariant();
    }

    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Method || method.name() != entry->member
            || method.parameterCount() != arguments.size())
            continue;
        QVariantList converted = arguments;
        std::array<QGenericArgument, 10> generic{};
        for (int p = 0; p < method.parameterCount(); ++p) {
            const QMetaType type = method.parameterMetaType(p);
            if (type == QMetaType::fromType<QVariant>()) {
                generic[p] = QGenericArgument(type.name(), &converted[p]); // Variant parameters take the value as it is
                continue;
            }
            if (!converted[p].convert(type))
                throw grivo::Error::typeMismatch();
            generic[p] = QGenericArgument(type.name(), converted[p].constData());
        }
        QVariant result;
        QGenericReturnArgument returned;
        if (method.returnMetaType().id() != QMetaType::Void) {
            result = QVariant(method.returnMetaType());
            returned = QGenericReturnArgument(method.returnMetaType().name(), result.data());
        }
        method.invoke(this, Qt::DirectConnection, returned, generic[0], generic[1], generic[2], generic[3],
                      generic[4], generic[5], generic[6], generic[7], generic[8], generic[9]);
        return result;
    }
    throw grivo::Error::invalidArgument();
}
