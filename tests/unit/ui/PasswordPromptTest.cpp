// The legacy password prompt's key rules, as a table of inputs.
#include "ui/password/PasswordView.hpp"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

using namespace tav;
using Action = PasswordView::KeyAction;

namespace {

// One row of the decision table. The first flag of a field state says that the field is being
// edited, the second that it holds text; {true, false} is thus an edited but empty field.
struct KeyCase {
    const char* name;
    guint key;
    bool modified;
    PasswordView::FieldState username, password;
    Action action;
};

struct PasswordKeys : testing::TestWithParam<KeyCase> {};

// The decision is a static function of its four inputs, so the table runs without building a view.
TEST_P(PasswordKeys, KeyDecision) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(PasswordView::keyAction(c.key, c.modified, c.username, c.password), c.action);
}

// Escape acts only on a field that is both edited and filled. Return is taken in the username but
// moves the focus back in the password, and a modifier sends either key on to the default
// handling. The last argument turns each row's name into the test's name, so names must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, PasswordKeys,
    testing::Values(
        KeyCase{"EscapeClearsTheUsernameBeingEdited", GDK_KEY_Escape, false, {true, true}, {}, Action::clearUsername},
        KeyCase{"EscapeClearsThePasswordBeingEdited", GDK_KEY_Escape, false, {}, {true, true}, Action::clearPassword},
        KeyCase{"EscapeInAnEmptyFieldGoesOn", GDK_KEY_Escape, false, {true, false}, {}, Action::defaultHandling},
        KeyCase{"EscapeLeavesTextOfAFieldNotEdited", GDK_KEY_Escape, false, {false, true}, {}, Action::defaultHandling},
        KeyCase{"ReturnIsTakenInTheUsername", GDK_KEY_Return, false, {true, true}, {}, Action::take},
        KeyCase{"ReturnKeepsThePasswordFocused", GDK_KEY_Return, false, {}, {true, false}, Action::refocusPassword},
        KeyCase{"ModifiedEscapeGoesOn", GDK_KEY_Escape, true, {true, true}, {}, Action::defaultHandling},
        KeyCase{"ModifiedReturnGoesOn", GDK_KEY_Return, true, {}, {true, true}, Action::defaultHandling},
        KeyCase{"OtherKeysGoOn", GDK_KEY_a, false, {true, true}, {}, Action::defaultHandling}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
