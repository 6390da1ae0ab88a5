#include "toolkit/deferred_icon_style.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QWidget>

#include <optional>

namespace zeb {
namespace {

// An icon that asks the base style for the real one when it is first
// drawn or measured, for the widget it was asked for while that exists.
class deferred_icon_engine : public QIconEngine {
public:
    deferred_icon_engine(const QStyle* base, QStyle::StandardPixmap which, const QWidget* widget)
        : base_(const_cast<QStyle*>(base)), which_(which), widget_(const_cast<QWidget*>(widget))  // watched, never changed
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString key() const override { return QStringLiteral("zeb_deferred_standard_icon"); }
    QIconEngine* clone() const override { return new deferred_icon_engine(*this); }
    // Not asked before it is needed: the style's icons exist.
    bool isNull() override { return made_ ? made_->isNull() : false; }

private:
    QPointer<QStyle> base_;
    QStyle::StandardPixmap which_;
    QPointer<QWidget> widget_;
    std::optional<QIcon> made_;

    const QIcon& icon()
    {
        if (!made_)
            made_ = base_ ? base_->standardIcon(which_, nullptr, widget_.data()) : QIcon();
        return *made_;
    }
};

}  // namespace

QIcon deferred_icon_style::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    // An option is not kept for later: with one the icon is made at once.
    if (option != nullptr || baseStyle() == nullptr)
        return QProxyStyle::standardIcon(which, option, widget);
    return QIcon(new deferred_icon_engine(baseStyle(), which, widget));
}

}  // namespace zeb
