#include <QSignalSpy>
#include <gtest/gtest.h>

#include "ui/Document.h"

namespace quill::test {

TEST(Document, AControlChangeAnnouncesEveryControlItMoved) {
    ui::Document doc;
    QSignalSpy spy(&doc, &ui::Document::controlsChanged);
    doc.setControl(&Panel::FontSizeBar, 20);
    ASSERT_EQ(spy.count(), 1);
    const auto changed = spy.at(0).at(0).value<ChangedControls>();
    ASSERT_GE(changed.size(), 2u);
    EXPECT_STREQ(changed[0]->name, "FontSizeBar");
    EXPECT_EQ(doc.ws().panel.LineDistBar, 32);
    // Setting the value it already has changes nothing and says nothing.
    doc.setControl(&Panel::FontSizeBar, 20);
    EXPECT_EQ(spy.count(), 1);
}

} // namespace quill::test
