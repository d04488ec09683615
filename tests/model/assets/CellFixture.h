#pragma once

// Cells as the disk cache and the page bridges hold them: one of every payload kind, and cells
// whose payloads are malformed (each must lose only its payload, never the cell).
inline constexpr const char* kCellFixture = R"json([
  {"id":"c-table","name":"Sheet","created_at":757382400,"widget_data":{"type":"table","headers":["Name","Qty"],"rows":[["Milk","2"]],"url":"https://docs.example/sheet","total_rows":40}},
  {"id":"c-list","name":"Todo","type":"tarvik/todolist","created_at":"2025-01-01T09:00:00Z","widget_data":{"type":"list","title":"Todo","items":[{"title":"Buy milk"},{"title":"Call Ada","external_id":"t-2","badge":{"text":"Today"}}],"toolbar":[{"id":"clear","title":"Clear done","icon":"trash","destructive":true}],"selfTitled":true}},
  {"id":"c-kv","name":"Facts","created_at":"2025-01-01T09:00:00.500Z","widget_data":{"type":"key_value","pairs":[{"key":"Owner","value":"Ada"}]}},
  {"id":"c-status","name":"Deploy","created_at":757382400,"widget_data":{"type":"status","status":{"state":"healthy","message":"All green"},"details":[{"key":"Region","value":"eu"}]}},
  {"id":"c-doc","name":"Notes","type":"tarvik/note","created_at":757382400,"widget_data":{"type":"document","content":"# Plan","title":"Plan","word_count":2}},
  {"id":"c-web","name":"Site","type":"tarvik/webview","created_at":757382400,"widget_data":{"type":"web","url":"https://example.com","share_url":"https://share.example/x","browser":true}},
  {"id":"c-console","name":"Shell","created_at":757382400,"widget_data":{"type":"console","sessions":[{"id":"s1","title":"zsh"}]}},
  {"id":"c-chart","name":"Load","created_at":757382400,"widget_data":{"type":"chart","chartType":"line","series":[{"label":"cpu","dataPoints":[{"x":1735689600,"y":-5},{"x":1735693200,"y":-3}]}]}},
  {"id":"c-metric","name":"Users","created_at":757382400,"widget_data":{"type":"metric","value":"1,204","label":"Active users","trend":"up","trendValue":"+4%","sparkline":[1,2,3]}},
  {"id":"c-cal","name":"Week","created_at":757382400,"widget_data":{"type":"calendar","title":"This week","events":[{"title":"Standup","start":"2025-01-02T09:00:00Z"}]}},
  {"id":"c-map","name":"Places","created_at":757382400,"widget_data":{"type":"map","pins":[{"lat":52.5,"lon":13.4,"title":"Office"}]}},
  {"id":"c-image","name":"Photo","created_at":757382400,"widget_data":{"type":"image","url":"https://img.example/p.jpg","title":"Team"}},
  {"id":"c-video","name":"Talk","created_at":757382400,"widget_data":{"type":"video","title":"Keynote","author":"Ada"}},
  {"id":"c-plan","name":"Rollout","created_at":757382400,"widget_data":{"type":"plan","title":"Rollout","steps":[{"id":"1","label":"Build","status":"completed"},{"id":"2","label":"Ship","status":"in_progress"}]}},
  {"id":"c-gallery","name":"Shots","created_at":757382400,"widget_data":{"type":"gallery","title":"Screens"}},
  {"id":"c-jobs","name":"Runner","type":"tarvik/runner","created_at":757382400,"widget_data":{"type":"jobs","items":[{"id":"j1","title":"Nightly","state":"running","icons":[{"id":"c-doc","icon":"doc"}]}],"totalItems":1}},
  {"id":"c-3d","name":"Model","created_at":757382400,"view_config":{"widget_size":2,"widget_rows":2,"camera_3d":{"azimuth":1,"elevation":2,"distance":3,"target_x":1,"target_y":2,"target_z":3}},"widget_data":{"type":"scene_3d","url":"https://m.example/a.glb"}},
  {"id":"c-record","name":"Ada Lovelace","created_at":757382400,"widget_data":{"type":"record","title":"Ada","subtitle":"Engineer","avatar_url":"https://a.example/ada.png","url":"https://crm.example/ada"}},
  {"id":"c-kanban","name":"Board","created_at":757382400,"widget_data":{"type":"kanban","group_by":"status","columns":[{"key":"todo","items":[{"title":"Write"}]},{"key":"done","count":3}]}},
  {"id":"c-rescued","name":"Tasks","created_at":757382400,"widget_data":{"type":"tasks_v2","items":[{"title":"Migrate"}],"availableViews":[{"id":"v1","name":"List","icon":"list.bullet","widgetType":"list"}]}},
  {"id":"c-unknown","name":"Future","created_at":757382400,"widget_data":{"type":"hologram","depth":3,"selfTitled":true}},
  {"id":"bad-list","name":"Broken list","created_at":757382400,"widget_data":{"type":"list","items":[{"subtitle":"no title"}],"toolbar":[{"id":"x","title":"Still here"}]}},
  {"id":"bad-metric","name":"Broken metric","created_at":757382400,"widget_data":{"type":"metric","value":42,"label":"numbers are refused"}},
  {"id":"bad-chart","name":"Broken chart","created_at":757382400,"widget_data":{"type":"chart","chartType":"bar","series":[{"label":"a","dataPoints":[{"x":"1","y":2}]}]}},
  {"id":"bad-web","name":"Broken web","created_at":757382400,"widget_data":{"type":"web","title":"no url"}},
  {"id":"bad-notype","name":"No type","created_at":757382400,"widget_data":{"items":[{"title":"x"}]}},
  {"id":"bad-shape","name":"Not an object","created_at":757382400,"widget_data":[1,2,3]},
  {"id":"bad-kanban","name":"Broken board","created_at":757382400,"widget_data":{"type":"kanban","columns":[{"label":"no key"}]}}
])json";
