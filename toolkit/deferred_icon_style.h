#pragma once
// The application's style with its standard icons made when first shown.
// The style's own icons are image files that Qt reads through its image
// format plugins, which it loads on the first icon read; the menu bar asks
// for one (its overflow arrow) when it is made, so without this every
// start would load them all before the first window is painted.

#include <QProxyStyle>

namespace zeb {

class deferred_icon_style : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace zeb
