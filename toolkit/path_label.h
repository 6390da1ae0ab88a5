#pragma once
// A bordered read-only display of a folder path that keeps its width: a
// path too long for it is shortened in the middle on the screen, and the
// whole path stands in its tooltip. text() is always the whole path.

#include <QLabel>

namespace zeb {

class path_label : public QLabel {
    Q_OBJECT

public:
    explicit path_label(QWidget* parent);

    void set_path(const QString& path);
    // The text as the screen shows it.
    QString shown_text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zeb
