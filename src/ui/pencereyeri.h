#pragma once

class QWidget;

namespace zelvora {

// Puts `pencere` on its owner's screen (its own when it has no owner, the
// primary one when neither has a screen): `sol` pixels from the screen's
// left edge, as wide as the screen less `genislikPayi` and as high as it
// less `yukseklikPayi`. From top to bottom it stands centred on the owner,
// but never past the screen's available area, since the owner may stand
// half off it.
void SahibininEkraninaYerlestir(QWidget *pencere, int sol, int genislikPayi, int yukseklikPayi);

} // namespace zelvora
