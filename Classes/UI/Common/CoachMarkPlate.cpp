/*
 * Paints the "Continue" button, a faint fill, a white outline and the title, at the frame its
 * owner sets.
 */
#include "Classes/UI/Common/CoachMarkPlate.h"

#include "platform/foundation/Localization.h"
#include "platform/graphics/Canvas.h"

CoachMarkPlate::CoachMarkPlate() {
  backgroundColor = ui::Color::colorWithWhite(0.12, 1);
  cornerRadius = 12;
}

void CoachMarkPlate::drawRect(ui::Canvas& canvas, ui::Rect) {
  // An unset frame has no width, so nothing is drawn until the owner places the button.
  if (buttonFrame.width() <= 0) return;
  // Half of the 2-point stroke falls outside its path; the inset keeps it within buttonFrame.
  const ui::Rect b = buttonFrame.insetBy(1, 1);
  const double radius = buttonFrame.height() / 2;
  // A white outline round the title.
  canvas.beginPath();
  canvas.addRoundedRect(b, radius);
  canvas.setFillColor(ui::Color::colorWithWhite(1, 0.15));
  canvas.fillPath();
  canvas.beginPath();
  canvas.addRoundedRect(b, radius);
  canvas.setStrokeColor(ui::Color::whiteColor());
  canvas.setLineWidth(2);
  canvas.strokePath();
  canvas.drawText(L("Continue"), buttonFrame, ui::Font::boldSystemFontOfSize(17),
                  ui::Color::whiteColor(), ui::TextAlignment::Center);
}
