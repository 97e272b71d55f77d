// The view-tree dump: the order of the lines, what each says, and the dump a
// root on a headless window publishes in its parent record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widgets/view.h"
#include "widgets/view_dump.h"
#include "window/headless/headless_parent.h"
#include "window/headless/headless_window.h"

namespace {

View* plainView(Rect r) {
    return new View(&r, nullptr, nullptr);
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

TEST(ViewDump, GoesDepthFirstWithTheBackdropBeforeTheChildrenOldestFirst) {
    View* top = plainView({0, 0, 100, 80});
    View* first = plainView({10, 10, 50, 40});
    View* second = plainView({5, 5, 20, 20});
    View* inner = plainView({1, 2, 3, 4});
    first->adoptChild(inner);
    top->adoptChild(first);
    top->adoptChild(second);
    second->backdrop();
    second->hide();
    top->dirty = false;
    top->focused = true;

    EXPECT_EQ(
        joined(dumpViewTree(*top)),
        R"({"depth":0,"role":"root","class":"View","bounds":[0,0,100,80],"visible":true,"focused":true,"dirty":false}
{"depth":1,"role":"child","class":"View","bounds":[10,10,50,40],"visible":true,"focused":false,"dirty":true}
{"depth":2,"role":"child","class":"View","bounds":[11,12,13,14],"visible":true,"focused":false,"dirty":true}
{"depth":1,"role":"child","class":"View","bounds":[5,5,20,20],"visible":false,"focused":false,"dirty":true}
{"depth":2,"role":"backdrop","class":"View","bounds":[5,5,20,20],"visible":true,"focused":false,"dirty":true}
)");
    top->release();
}

void collect(void* context, const char* text, std::int32_t length) {
    static_cast<std::vector<std::string>*>(context)->emplace_back(text, length);
}

TEST(ViewDump, ARootOnAHeadlessWindowPublishesItsDumpWhileItsWindowLives) {
    HeadlessParent parent;
    initHeadlessParent(parent, 800, 600);
    const Rect bounds = {0, 0, 200, 100};
    View* root = new View(&bounds, &parent, nullptr);
    root->adoptChild(plainView({10, 20, 30, 40}));
    ASSERT_NE(parent.dumpViews, nullptr);

    std::vector<std::string> lines;
    EXPECT_EQ(parent.dumpViews(&parent, collect, &lines), 2);
    EXPECT_EQ(lines, dumpViewTree(*root));
    EXPECT_EQ(
        lines.at(1),
        R"({"depth":1,"role":"child","class":"View","bounds":[10,20,30,40],"visible":true,"focused":false,"dirty":true})");

    const HeadlessViewDump dump = parent.dumpViews;
    root->release();
    EXPECT_EQ(parent.window, nullptr);
    EXPECT_EQ(parent.dumpViews, nullptr);
    lines.clear();
    EXPECT_EQ(dump(&parent, collect, &lines), -1) << "no window, no tree";
    EXPECT_TRUE(lines.empty());
}

TEST(ViewDump, AWindowThatCarriesNoViewsPublishesNothing) {
    HeadlessParent parent;
    initHeadlessParent(parent, 800, 600);
    HeadlessWindow window(&parent, "editor", nullptr, 10, 10, nullptr);
    EXPECT_EQ(parent.dumpViews, nullptr);
}

} // namespace
