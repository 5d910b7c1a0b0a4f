/*
 * Exercises the building blocks of the staff screens on their own: the helpers that derive
 * initials, branch summaries, status badges, role colours and groups from a StaffMember, then the
 * avatar, permission editor and branch checklist as live widgets. Cases start from a fresh
 * StateScope with its Translations set to English, and expected labels are looked up by key
 * through the same Translations. Widgets sit in a window that carries a KitContext and are shown
 * before they are measured or clicked. The editor and the checklist report taps through a
 * callback: the editor's harness feeds the new list back in, while the checklist's just records
 * the id.
 */
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/app_theme.h"
#include "design/colour_math.h"
#include "design/glass_chip.h"
#include "design/glass_palette.h"
#include "design/kit_context.h"
#include "features/staff/branch_checklist.h"
#include "features/staff/permission_editor.h"
#include "features/staff/staff_avatar.h"
#include "features/staff/staff_display.h"
#include "features/staff/staff_groups.h"
#include "models/model_enum.h"
#include "printers.h"
#include "run_task.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a member from plain literals. The id is read as Latin-1 but name and e-mail as UTF-8, so
// a name like "ayşe" arrives intact. Left alone, the defaults give an active member with no
// branches and no password change due.
StaffMember member(const char *id, Role role, const char *name, const char *email,
                   QList<QString> branches = {}, bool active = true, bool mustChange = false) {
  StaffMember::Fields fields;
  fields.id = QString::fromLatin1(id);
  fields.role = role;
  fields.name = QString::fromUtf8(name);
  fields.email = QString::fromUtf8(email);
  fields.branchIds = std::move(branches);
  fields.active = active;
  fields.mustChangePassword = mustChange;
  return StaffMember(std::move(fields));
}

// GoogleTest makes a new fixture object for each case, so the scope and the locale set in SetUp do
// not carry over from one case to the next.
class StaffPiecesTest : public ::testing::Test {
 protected:
  void SetUp() override { texts().setAppLocale(QStringLiteral("en")); }
  Translations &texts() { return scope.read<Translations>(); }
  // Takes the key as a UTF-16 literal and goes through TextKey::composed, so a key can be written
  // directly in an expectation.
  QString text(const char16_t *key) {
    return texts().text(TextKey::composed(QString::fromUtf16(key)));
  }

  StateScope scope;
};

TEST_F(StaffPiecesTest, InitialsFallBackToTheAddressAndSummariesNameKnownBranches) {
  // The second name has three words and uneven spaces yet gives two letters, A and N, so runs of
  // spaces count as one break and later words are dropped. A name of blanks counts as missing and
  // the address supplies "Z"; with both empty the result is an empty string.
  const struct {
    const char *name;
    const char *email;
    const char *initials;
  } cases[] = {
      {"wendy", "w@x.y", "W"},
      {"  ayşe   nur  çelik ", "a@x.y", "AN"},
      {" \t ", "zeynep@x.y", "Z"},
      {"", "", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(staffInitials(member("m", Role::waiter, c.name, c.email)),
              QString::fromUtf8(c.initials))
        << c.name;

  const QList<Branch> branches{Branch(Branch::Fields{"b-hall", {}, "Main Hall", {}}),
                               Branch(Branch::Fields{"b-terrace", {}, "Terrace", {}})};
  // The summary keeps the order of the member's own ids, not that of the branch list, and skips
  // ids it cannot find: b-terrace, gone, b-hall becomes "Terrace, Main Hall".
  EXPECT_EQ(branchSummary(member("w", Role::waiter, "W", "", {"b-terrace", "gone", "b-hall"}),
                          branches, texts()),
            QStringLiteral("Terrace, Main Hall"));
  // When no id can be resolved a dash stands in, so the line is not left blank. The next check
  // gets the same dash from an empty branch list, even though the id itself is a real one.
  EXPECT_EQ(branchSummary(member("w", Role::waiter, "W", "", {"gone"}), branches, texts()),
            QStringLiteral("—"));
  EXPECT_EQ(branchSummary(member("w", Role::waiter, "W", "", {"b-hall"}), {}, texts()),
            QStringLiteral("—"));
  // An owner's empty id list means the whole company, so the role has to be looked at before the
  // ids; otherwise this would come out as the dash.
  EXPECT_EQ(branchSummary(member("o", Role::owner, "O", "", {}), branches, texts()),
            text(u"staff.all_branches"));

  // Disabled wins over a password still to change.
  EXPECT_EQ(staffStatusBadge(member("a", Role::waiter, "A", "", {}, false, true), texts()).label,
            text(u"staff.disabled"));
  // The last two arguments are active and mustChange. With the member active, a password still to
  // change gives "pending", and with neither condition the badge reads "active".
  EXPECT_EQ(staffStatusBadge(member("a", Role::waiter, "A", "", {}, true, true), texts()).label,
            text(u"staff.pending"));
  EXPECT_EQ(staffStatusBadge(member("a", Role::waiter, "A", "", {}, true, false), texts()).label,
            text(u"staff.active"));
}

TEST_F(StaffPiecesTest, RoleColoursAndAvatarsReadInBothThemes) {
  const GlassPalette light = GlassPalette::fromSeed(Brightness::light);
  const GlassPalette dark = GlassPalette::fromSeed(Brightness::dark);
  // Owner and custom share one colour, and the owner's is the same in both themes, while the
  // waiter's has a light and a dark variant.
  EXPECT_EQ(roleColor(light, Role::owner), roleColor(light, Role::custom));
  EXPECT_EQ(roleColor(light, Role::owner), roleColor(dark, Role::owner));
  EXPECT_NE(roleColor(light, Role::waiter), roleColor(dark, Role::waiter));

  // Every role's composed texts exist, in every group and hint the screens build.
  for (const Role role : {Role::owner, Role::manager, Role::custom, Role::waiter, Role::kitchen}) {
    // The enum's own value name is the last part of the key, so a renamed or added role value
    // needs matching entries under staff.roles, staff.group and staff.role_hint_.
    const QString word = enumValueName(role);
    EXPECT_TRUE(texts().has(TextKey::composed("staff.roles." + word))) << word.toStdString();
    EXPECT_TRUE(texts().has(TextKey::composed("staff.group." + word))) << word.toStdString();
    // No hint text is demanded for the owner; the other four roles must have one.
    if (role != Role::owner) {
      EXPECT_TRUE(texts().has(TextKey::composed("staff.role_hint_" + word))) << word.toStdString();
    }
  }

  for (const Brightness brightness : {Brightness::light, Brightness::dark})
    for (const Role role : {Role::owner, Role::manager, Role::waiter, Role::kitchen}) {
      // A new window for each pairing of theme and role, eight in total. It is the parent of the
      // context and the avatar, so both are destroyed with it at the end of the pass.
      QWidget window;
      auto *context = new KitContext(&window);
      context->setTheme(buildAppTheme(brightness));
      auto *avatar = new StaffAvatar(member("m", role, "Kemal Kitchen", "k@x.y"), 40, &window);
      window.resize(80, 80);
      window.show();
      EXPECT_EQ(avatar->initials(), QStringLiteral("KK"));
      // The fill is laid over the glass base first, because contrast has to be measured against
      // the colour the eye sees behind the letters, not against a tint that may let the background
      // through.
      const QColor behind = compositeOver(avatar->fillColour(), context->palette().glassBase());
      // The floor is 6:1; the 1e-6 absorbs floating-point rounding for a colour that was adjusted
      // to land exactly on it.
      EXPECT_GE(contrastRatio(avatar->initialsColour(), behind), 6.0 - 1e-6);
      // The disc is painted in the role's tint, the corners are left clear.
      QImage painted(avatar->size(), QImage::Format_ARGB32_Premultiplied);
      // A new QImage holds uninitialised memory, so without this fill the alpha read at the corner
      // would mean nothing.
      painted.fill(Qt::transparent);
      // DrawChildren alone leaves out DrawWindowBackground, which would otherwise fill the corners
      // and hide whether the avatar left them clear.
      avatar->render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);
      // In a 40 pixel disc centred at 20,20 the point 2,2 lies about 25 pixels from the centre,
      // outside the radius of 20, while 20,6 lies 14 above the centre, inside it.
      EXPECT_EQ(painted.pixelColor(2, 2).alpha(), 0);
      EXPECT_GT(painted.pixelColor(20, 6).alpha(), 0);
    }
}

TEST_F(StaffPiecesTest, GroupsFollowTheRoleOrderAndTheSearchIgnoresCaseAndSpaces) {
  // Listed out of display order and without a manager, so the checks below show both that the
  // groups are sorted and that a role nobody holds gets no group.
  const QList<StaffMember> members{
      member("k", Role::kitchen, "Kemal Kitchen", "kemal@demo.example"),
      member("w", Role::waiter, "Wendy Waiter", "wendy@demo.example"),
      member("c", Role::custom, "Cem", "cashier@demo.example"),
      member("o", Role::owner, "Olivia Owner", "boss@demo.example"),
  };
  // Reduces the groups to their roles, in order, so that order and presence can be compared in one
  // step.
  const auto roles = [](const StaffGroups &groups) {
    QList<Role> found;
    for (const auto &[role, people] : groups) found << role;
    return found;
  };
  EXPECT_EQ(roles(groupStaffByRole(members, {})),
            (QList<Role>{Role::owner, Role::custom, Role::waiter, Role::kitchen}));
  // The query is trimmed and matched inside words without regard to case: "  ENDY " finds "Wendy".
  // The next query, "CASHIER@", can match just the address, since that member's name is Cem.
  const StaffGroups byName = groupStaffByRole(members, QStringLiteral("  ENDY "));
  ASSERT_EQ(roles(byName), QList<Role>{Role::waiter});
  EXPECT_EQ(roles(groupStaffByRole(members, QStringLiteral("CASHIER@"))),
            QList<Role>{Role::custom});
  EXPECT_TRUE(groupStaffByRole(members, QStringLiteral("nobody")).isEmpty());
}

// Adds a harness that plays the part of the owning form: it keeps the selection and hands each
// reported list back to the editor.
class PermissionEditorTest : public StaffPiecesTest {
 protected:
  // Shows an editor in a window of its own. The callback reaches the editor through the member
  // pointer, which is set once the constructor has returned, so it serves taps made afterwards.
  // The selection starts as the list passed in, without any rights the editor merely shows as
  // required. A second call destroys the first window and the editor in it.
  PermissionEditor *build(QList<Permission> start, bool editable = true) {
    window = std::make_unique<QWidget>();
    new KitContext(window.get());
    auto *layout = new QVBoxLayout(window.get());
    editor = new PermissionEditor(
        start,
        [this](const QList<Permission> &next) {
          selection = next;
          editor->setPermissions(next);
        },
        editable, texts());
    selection = start;
    layout->addWidget(editor);
    window->resize(480, 1400);
    window->show();
    return editor;
  }
  // Sends a real mouse click to the middle of the row, so a locked row is tested by how it treats
  // input. A failed ASSERT here leaves just this helper; the calling case goes on.
  void tapRow(Permission p) {
    PermissionRow *row = editor->row(p);
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
  }
  std::unique_ptr<QWidget> window;
  PermissionEditor *editor = nullptr;
  // The list last reported by the editor, or the starting list while nothing has been reported.
  QList<Permission> selection;
};

TEST_F(PermissionEditorTest, RequiredRightsAreTickedAndLockedButNeverTakenBack) {
  using P = Permission;
  build({});
  tapRow(P::billsWriteoff);
  // One tap on an empty selection adds the right together with the two it needs, and the list
  // comes out with floor and billsClose ahead of the right that was tapped.
  EXPECT_EQ(selection, (QList<P>{P::floor, P::billsClose, P::billsWriteoff}));
  for (const P locked : {P::floor, P::billsClose}) {
    EXPECT_TRUE(editor->row(locked)->isTicked());
    EXPECT_TRUE(editor->row(locked)->isImplied());
    EXPECT_FALSE(editor->row(locked)->isTapEnabled());
    EXPECT_EQ(editor->row(locked)->subtitle(), text(u"staff.perm_implied"));
  }
  tapRow(P::floor);  // locked: nothing changes
  EXPECT_EQ(selection, (QList<P>{P::floor, P::billsClose, P::billsWriteoff}));

  tapRow(P::billsWriteoff);
  // Unticking takes away the tapped right alone. The two it had brought along stay selected, and
  // billsClose, no longer needed by anything, can be tapped again and shows its own hint.
  EXPECT_EQ(selection, (QList<P>{P::floor, P::billsClose}));
  EXPECT_TRUE(editor->row(P::billsClose)->isTapEnabled());
  EXPECT_FALSE(editor->row(P::billsClose)->isImplied());
  EXPECT_EQ(editor->row(P::billsClose)->subtitle(), text(u"perms_hint.bills_close"));
  EXPECT_TRUE(editor->row(P::floor)->isImplied());  // still needed by closing bills
}

TEST_F(PermissionEditorTest, ALoadedSelectionShowsItsRequirementsAndReadOnlyDisablesEveryRow) {
  using P = Permission;
  // The starting list lacks floor although billsClose needs it; the editor must work that out for
  // display by itself, before any tap.
  build({P::billsClose}, false);
  EXPECT_TRUE(editor->row(P::floor)->isTicked());
  EXPECT_TRUE(editor->row(P::floor)->isImplied());
  for (PermissionRow *row : editor->rows()) EXPECT_FALSE(row->isTapEnabled());
  // Pins the number of rows, so a permission added to or dropped from the editor has to be matched
  // here.
  EXPECT_EQ(editor->rows().size(), 16);
  tapRow(P::reports);
  // Still the list as given: the tap was ignored, and floor, though shown as ticked, was not
  // reported back.
  EXPECT_EQ(selection, QList<P>{P::billsClose});
}

TEST_F(StaffPiecesTest, TheBranchChecklistReportsTapsAndShowsTheSelection) {
  QWidget window;
  new KitContext(&window);
  auto *layout = new QVBoxLayout(&window);
  QStringList toggled;
  // The callback records the id and does not update the list, which is what lets the last check
  // see whether a chip changes by itself.
  auto *list =
      new BranchChecklist({Branch(Branch::Fields{"b-hall", {}, "Main Hall", {}}),
                           Branch(Branch::Fields{"b-terrace", {}, "Terrace", {}})},
                          {QStringLiteral("b-terrace")}, [&](const QString &id) { toggled << id; });
  layout->addWidget(list);
  window.resize(480, 200);
  window.show();
  // Fatal on purpose, because the lines below index into the chips.
  ASSERT_EQ(list->chips().size(), 2);
  EXPECT_FALSE(list->chips()[0]->isSelected());
  EXPECT_TRUE(list->chips()[1]->isSelected());
  QTest::mouseClick(list->chips()[0], Qt::LeftButton, {}, list->chips()[0]->rect().center());
  EXPECT_EQ(toggled, QStringList{"b-hall"});
  EXPECT_FALSE(list->chips()[0]->isSelected());  // the form decides, not the chip
}

}  // namespace
