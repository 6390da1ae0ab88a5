#include "toolkit/path_label.h"

#include <QPainter>
#include <QStyle>

namespace zeb {

path_label::path_label(QWidget* parent) : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void path_label::set_path(const QString& path)
{
    setText(path);
    setToolTip(path);
}

QString path_label::shown_text() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width() - 2 * margin() - 4);
}

QSize path_label::sizeHint() const
{
    // Wide enough for a usual path; never as wide as a long one.
    const QSize line = QLabel::minimumSizeHint();
    return {fontMetrics().averageCharWidth() * 48, line.height()};
}

QSize path_label::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * 24, QLabel::minimumSizeHint().height()};
}

void path_label::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin() + 2, margin(), -margin() - 2, -margin());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, shown_text());
}

}  // namespace zeb
