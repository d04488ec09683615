#include "widgets/common/PayloadSource.h"
#include "widgets/metric/MetricViewModel.h"

#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;

WidgetPayload metric(const char* value) {
    const QByteArray json = QByteArray(R"({"type":"metric","label":"Users","value":")") + value + R"("})";
    return WidgetPayload::fromJson(json);
}

// A source whose owner hands it payloads, as a renderer's inputs are handed its tile's cells.
class HandedPayload : public PayloadSource {
  public:
    void hand(const WidgetPayload& payload) {
        if (keepPayload(payload))
            Q_EMIT payloadChanged();
    }
};

TEST(PayloadSource, AViewModelFollowsItsSourceAndIgnoresWrittenPayloads) {
    auto source = std::make_unique<HandedPayload>();
    source->hand(metric("1"));
    MetricViewModel vm;
    vm.setPayload(metric("written"));
    QSignalSpy changed(&vm, &WidgetViewModel::changed);

    // Given a source, the model takes its payload at once and each one handed after it.
    vm.setPayloadSource(source.get());
    EXPECT_EQ(vm.value(), u"1"_s);
    source->hand(metric("2"));
    EXPECT_EQ(vm.value(), u"2"_s);
    EXPECT_EQ(changed.count(), 2);

    // A payload written while the source is set (a binding of the view's own) changes nothing.
    vm.setPayload(metric("written"));
    EXPECT_EQ(vm.value(), u"2"_s);
    // The same handle handed again tells nothing.
    source->hand(source->payload());
    EXPECT_EQ(changed.count(), 2);

    // Once the source is gone the model keeps what it drew and takes written payloads again.
    source.reset();
    EXPECT_EQ(vm.payloadSource(), nullptr);
    EXPECT_EQ(vm.value(), u"2"_s);
    vm.setPayload(metric("3"));
    EXPECT_EQ(vm.value(), u"3"_s);
}

// A renderer drops a view by taking it out of the scene (and deletes it later): its model takes in
// no payload from then on, while the view that replaces it does.
TEST(PayloadSource, AViewTakenOutOfTheSceneStopsFollowing) {
    HandedPayload source;
    source.hand(metric("1"));
    QQuickItem host;
    auto* dropped = new QQuickItem(&host);
    dropped->setParentItem(&host);
    auto* droppedModel = new MetricViewModel(dropped);
    droppedModel->setPayloadSource(&source);
    MetricViewModel next;
    next.setPayloadSource(&source);

    dropped->setParentItem(nullptr);
    QSignalSpy told(droppedModel, &WidgetViewModel::changed);
    source.hand(metric("2"));
    EXPECT_EQ(told.count(), 0);
    EXPECT_EQ(droppedModel->value(), u"1"_s);
    EXPECT_EQ(droppedModel->payloadSource(), nullptr);
    EXPECT_EQ(next.value(), u"2"_s);
    delete dropped;
}

} // namespace
} // namespace tarvik::widgets
