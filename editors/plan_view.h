#pragma once
// The plan of one airport: its reference position as a cross, each setup
// location in use as a marker with an arrow along its heading and the label
// of its runway ("05", "23L", "H"), the two ends of one runway joined as a
// strip, north up, a scale bar. Positions lie on the azimuthal equidistant
// plane about the reference, in metres. The wheel zooms about the pointer,
// dragging pans; findings of the checks colour their markers. Labels move
// aside where they would cover each other or a marker.

#include "checks/plan_geometry.h"
#include "checks/project_checks.h"
#include "model/airport_table.h"

#include <QGraphicsView>

class QGraphicsSimpleTextItem;

#include <optional>
#include <vector>

class QGraphicsScene;

namespace zeb {

class plan_view : public QGraphicsView {
    Q_OBJECT

public:
    explicit plan_view(QWidget* parent);

    // Draws an airport; `edited` is the reference being typed in the
    // position fields, drawn in another colour where it differs.
    void show_airport(const airport_entry& airport, const std::vector<finding>& findings,
                      const std::optional<std::pair<std::string, std::string>>& edited = std::nullopt);
    // The date (a decimal year) of the magnetic headings in the tooltips.
    void set_magnetic_year(double year) { magnetic_year_ = year; }
    // Fits the view to the airport's points.
    void fit();

signals:
    void runway_clicked(int slot);
    void runway_activated(int slot);
    // The text under the plan: "0 errors, 2 warnings", "no findings".
    void findings_changed(const QString& text);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QGraphicsScene* scene_ = nullptr;
    QRectF points_;  // the bounding box of the points, in scene metres
    bool user_moved_ = false;  // zoomed or panned since the last fit
    struct end_label {
        QGraphicsSimpleTextItem* item;
        QPointF at;      // the end's point, in scene metres
        double heading;  // of its arrow, degrees true
    };
    std::vector<end_label> labels_;
    double magnetic_year_ = 0;

    int runway_at(const QPoint& where) const;
    void add_strip(const plan_geometry& plan, int from, int to);
    void add_end(const plan_end& end, const runway_entry& rw);
    // Sets every label beside its end, clear of the markers and of each
    // other at the current zoom.
    void arrange_labels();
};

// Item kinds that the plan's items carry as data 0, and the runway slot as data 1.
inline constexpr const char* plan_reference = "reference";
inline constexpr const char* plan_edited = "edited";
inline constexpr const char* plan_marker = "marker";
inline constexpr const char* plan_label = "label";
inline constexpr const char* plan_strip = "strip";

}  // namespace zeb
