#pragma once

#include <QWidget>

#include "geometry/mat3.h"
#include "study/frame_profile.h"

namespace vx {

// The three spherical indicatrices, T(s), N(s) and B(s), as curves on the
// unit sphere seen as the picture's camera turns it (no perspective): the
// near half of each curve drawn full, the far half faint, s* marked on each.
class IndicatrixView final : public QWidget {
public:
    explicit IndicatrixView(QWidget* parent = nullptr);

    void setProfile(const FrameProfile* profile) { profile_ = profile; }
    void setSample(int sample) { sample_ = sample; }
    void setOrientation(const Mat3& orientation) { orientation_ = orientation; }

    QSize sizeHint() const override { return {180, 180}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const FrameProfile* profile_ = nullptr;
    int sample_ = 0;
    Mat3 orientation_;
};

}  // namespace vx
