// What a job page's chat state tells its observers.
#include "jobs/chat/ChatViewModel.h"
#include "model/conversation/WebViewMessage.h"
#include "model/core/Clock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarvik::jobs {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(ChatViewModelTest, WritesNotifyOnlyOnAChangeOfValueButTheConversationAlways) {
    model::ManualClock clock;
    ChatViewModel vm(clock);
    EXPECT_TRUE(vm.inputText().isEmpty());
    EXPECT_FALSE(vm.error());
    EXPECT_EQ(vm.selectedAgent().id, u"loading"_s);
    EXPECT_TRUE(vm.conversation().messages.empty());
    EXPECT_EQ(vm.conversation().createdAt, vm.conversation().updatedAt);
    EXPECT_FALSE(vm.onTitleUpdated());

    QSignalSpy input(&vm, &ChatViewModel::inputTextChanged);
    vm.setInputText(u"a"_s);
    vm.setInputText(u"a"_s);
    EXPECT_EQ(input.count(), 1);

    QSignalSpy error(&vm, &ChatViewModel::errorChanged);
    vm.setError(QString()); // empty text is not absence
    vm.setError(QString());
    EXPECT_EQ(error.count(), 1);

    QSignalSpy agent(&vm, &ChatViewModel::selectedAgentChanged);
    model::Agent same = vm.selectedAgent();
    vm.setSelectedAgent(same);
    EXPECT_EQ(agent.count(), 0);
    same.description = u"other"_s;
    vm.setSelectedAgent(same);
    EXPECT_EQ(agent.count(), 1);

    QSignalSpy ids(&vm, &ChatViewModel::selectedAssetIdsChanged);
    vm.setSelectedAssetIds({u"a"_s, u"b"_s});
    vm.setSelectedAssetIds({u"b"_s, u"a"_s});
    EXPECT_EQ(ids.count(), 1);

    QSignalSpy conversation(&vm, &ChatViewModel::conversationChanged);
    vm.setConversation(vm.conversation());
    EXPECT_EQ(conversation.count(), 1);
}

TEST(ChatViewModelTest, MessagesDifferByAnAbsentOrEmptyAnchorListAndByPrivacy) {
    model::WebViewMessage a;
    a.id = u"m"_s;
    model::WebViewMessage b = a;
    b.anchors = std::vector<model::AnchorRef>{};
    EXPECT_FALSE(a == b);
    model::WebViewMessage c = a;
    c.isPrivate = true;
    EXPECT_FALSE(a == c);
}

} // namespace
} // namespace tarvik::jobs
