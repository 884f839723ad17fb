/*
 * Builds a single-line text entry, hiding the typed characters when it is made for a secret.
 */
#include "ui/FocusingTextField.hpp"

namespace tav {

FocusingTextField::FocusingTextField(bool secret) {
    if (secret) set_visibility(false);
}

} // namespace tav
