/*
 * Registers the agent screens under fixed names, each with a summary, a size and a function that
 * builds it on a stage. The builders share one pattern: set the look, hand the models to the stage
 * to keep, then create the QML with a model as its property. The order matters, because the QML
 * and the hooks use plain pointers to objects the stage owns. addAgentScreens is the entry point,
 * and the helpers above it cover the screens that come in several variants.
 */
#include "AgentFixtures.h"
#include "support/screens/ScreenRegistry.h"

#include "jobs/agents/ModelSubscriptionsModel.h"
#include "jobs/agents/ThinkingEffort.h"

#include <QQuickItem>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;
using namespace jobs::agents;

namespace {

// The builder copies its arguments because it is stored in the registry and runs after this
// function has returned.
void addPicker(ScreenRegistry& registry, const QString& name, const QString& summary, bool dark, bool empty) {
    registry.add({name, summary, QSize(380, 520), [=](ScreenStage& stage) {
                      stage.setDark(dark);
                      // keep() takes the ownership and returns a pointer, which the hook below can
                      // copy without owning the fixture.
                      auto fixture = stage.keep(std::make_unique<AgentFixture>());
                      AgentPickerHooks hooks;
                      // The empty variant takes everything away together: no world held, no editor
                      // calls, no inputs and a placeholder as the selected agent.
                      hooks.holdsWorld = [empty](const QString&) { return !empty; };
                      if (!empty)
                          hooks.editorCalls = [fixture] { return fixture->calls(); };
                      AgentPickerInputs inputs = fixture->inputs();
                      if (empty)
                          inputs = {};
                      // Agent 0 carries the reasoning levels, so the filled picker has a slider to
                      // show.
                      const model::Agent selected = empty ? model::Agent::placeholder() : fixture->agents[0];
                      auto picker = stage.keep(std::make_unique<AgentPickerModel>(inputs, selected, hooks));
                      // The wrapping Item lets the sheet take its height from the model and not
                      // from the stage, so the picture shows the height the picker works out for
                      // itself.
                      stage.create(
                          u"import QtQuick\nimport Tarvik.Jobs\nItem { required property AgentPickerModel "
                          u"picker\n AgentPickerSheet { picker: parent.picker; width: 340; height: "
                          u"picker.height } }"_s,
                          {{u"picker"_s, QVariant::fromValue(picker)}});
                  }});
}

// The levels, the default and the preference come by value and are copied into the builder, so
// temporary lists from the caller are fine.
void addSlider(ScreenRegistry& registry, const QString& name, const QString& summary, bool dark,
               std::vector<QString> levels, std::optional<QString> defaultLevel, QString preference) {
    registry.add(
        {name, summary, QSize(340, 90), [=](ScreenStage& stage) {
             stage.setDark(dark);
             auto effort = stage.keep(std::make_unique<ThinkingEffortModel>(levels, defaultLevel, nullptr));
             // Set before the QML exists, so the first picture already has the chosen level. Empty
             // text leaves the default showing.
             effort->setPreference(preference);
             // The slider has a margin of 16 on both sides: 340 wide less 32 leaves 308.
             stage.create(
                 u"import QtQuick\nimport Tarvik.Kit\nimport Tarvik.Jobs\nRectangle { required property "
                 u"ThinkingEffortModel effort\n color: TKPalette.background\n ThinkingEffortSlider "
                 u"{ effort: parent.effort; x: 16; y: 12; width: parent.width - 32 } }"_s,
                 {{u"effort"_s, QVariant::fromValue(effort)}});
         }});
}

// prepare changes the fixture before the editor model is made, and after acts on the editor once
// its sheet exists. prepare is called without a check, so callers with nothing to change pass an
// empty lambda.
void addEditor(ScreenRegistry& registry, const QString& name, const QString& summary, bool dark,
               std::function<void(AgentFixture&)> prepare, AgentEditorMode mode,
               std::function<void(AgentEditorModel&)> after = {}) {
    registry.add({name, summary, QSize(520, 900), [=](ScreenStage& stage) {
                      stage.setDark(dark);
                      auto fixture = stage.keep(std::make_unique<AgentFixture>());
                      prepare(*fixture);
                      std::optional<model::Agent> agent;
                      // Builds on the code reviewer and fills in what the fixture leaves blank.
                      // The model id and "acc_team" both exist in the fixture, so the sheet can
                      // find them in its lists. In create mode the agent stays empty.
                      if (mode == AgentEditorMode::edit) {
                          model::Agent a = fixture->agents[3];
                          a.description = u"Reads every diff for security issues and missing tests."_s;
                          a.systemPrompt = u"You are a senior code reviewer."_s;
                          a.executor = model::AgentExecutor{u"llm_generate"_s,
                                                            {{u"model"_s, u"anthropic/claude-opus"_s},
                                                             {u"account_asset_id"_s, u"acc_team"_s}}};
                          agent = a;
                      }
                      auto editor = stage.keep(std::make_unique<AgentEditorModel>(
                          fixture->calls(), u"w1"_s, fixture->agents, mode, agent));
                      stage.create(u"import Tarvik.Jobs\nAgentEditorSheet {}"_s,
                                   {{u"editor"_s, QVariant::fromValue(editor)}});
                      // The default is an empty std::function, and calling one throws.
                      if (after)
                          after(*editor);
                  }});
}

} // namespace

void addAgentScreens(ScreenRegistry& registry) {
    // Four screens come in both looks, eight in all; the six after the loop have a single look,
    // named in their id.
    for (const bool dark : {false, true}) {
        const QString look = dark ? u"-dark"_s : u"-light"_s;
        addPicker(registry, u"agents-picker"_s + look,
                  u"Recommended, custom, models and a section; the slider and subscriptions row"_s, dark,
                  false);
        addPicker(registry, u"agents-picker-empty"_s + look, u"No agents: only the footer, 160 high"_s, dark,
                  true);
        registry.add({u"agents-subscriptions"_s + look, u"The model subscriptions sheet"_s, QSize(520, 620),
                      [dark](ScreenStage& stage) {
                          stage.setDark(dark);
                          auto sheet = stage.keep(std::make_unique<ModelSubscriptionsModel>(
                              u"w1"_s, ModelSubscriptionsModel::OpenProvider{}));
                          stage.create(u"import Tarvik.Jobs\nModelSubscriptionsSheet {}"_s,
                                       {{u"subscriptions"_s, QVariant::fromValue(sheet)}});
                      }});
        addEditor(
            registry, u"agents-editor-editing"_s + look, u"Editing a custom agent, accounts listed"_s, dark,
            [](AgentFixture&) {}, AgentEditorMode::edit);
    }
    // No default and no preference, so nothing but the two levels decides what is shown.
    addSlider(registry, u"agents-slider-two-light"_s, u"Two levels"_s, false, {u"low"_s, u"high"_s},
              std::nullopt, u""_s);
    // With an empty preference the default "medium" shows, the second of the four stops.
    addSlider(registry, u"agents-slider-four-light"_s, u"Four levels, the default shown"_s, false,
              {u"none"_s, u"medium"_s, u"high"_s, u"max"_s}, u"medium"_s, u""_s);
    // The preference wins over the default, so the fourth of five stops shows and not the third.
    addSlider(registry, u"agents-slider-five-dark"_s, u"Five levels, high chosen"_s, true,
              {u"none"_s, u"low"_s, u"medium"_s, u"high"_s, u"max"_s}, u"medium"_s, u"high"_s);
    // The model fetch waits on a clock that this screen never moves, which holds the sheet in its
    // loading state.
    addEditor(
        registry, u"agents-editor-loading-light"_s, u"A new agent while the models load"_s, false,
        [](AgentFixture& f) { f.modelsNeverLoad = true; }, AgentEditorMode::create);
    // The typed id is not among the fixture's models, so it can only come from the custom field.
    addEditor(
        registry, u"agents-editor-custom-model-light"_s, u"A typed OpenRouter model id"_s, false,
        [](AgentFixture&) {}, AgentEditorMode::create,
        [](AgentEditorModel& e) {
            e.setName(u"Llama helper"_s);
            e.setCustomModelId(u"meta-llama/llama-3-70b-instruct"_s);
        });
    // The flag is set before the editor is built. save() then runs the fixture's createAgent,
    // which throws "Name taken" and gives the sheet an error to show.
    addEditor(
        registry, u"agents-editor-error-light"_s, u"A failed save: the red line and the alert"_s, false,
        [](AgentFixture& f) { f.saveFails = true; }, AgentEditorMode::create,
        [](AgentEditorModel& e) {
            e.setName(u"Reviewer"_s);
            e.save();
        });
}

} // namespace tarvik::testing
