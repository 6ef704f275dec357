-- Ardour's headless Lua session tool (ardour7-lua, ardour8-lua) on the Dummy backend:
-- builds a session with one stereo track and an LV2 plug-in as its first insert, or reads
-- back the controls of that insert in a saved session. Driven by the environment, since
-- the tool passes a script no arguments:
--   ARDOUR_MODE     "create" or "read"
--   ARDOUR_DIR      the session's folder, ARDOUR_NAME its name
--   ARDOUR_RATE     the sample rate of a new session
--   ARDOUR_PLUGIN   the plug-in's LV2 URI
--   ARDOUR_SET      "PORT=VALUE ..." set through the insert's controls (no automation)
-- "read" prints one "PORT VALUE" line per control input of the insert, then "end".
local mode = os.getenv ("ARDOUR_MODE")
local dir, name, uri = os.getenv ("ARDOUR_DIR"), os.getenv ("ARDOUR_NAME"), os.getenv ("ARDOUR_PLUGIN")

local function fail (message)
	print ("session.lua: " .. message)
	os.exit (1)
end

-- The n-th control of a plug-in, keyed by its LV2 port index (Ardour's parameter id).
local function controls (insert)
	local plugin = insert:to_insert ():plugin (0)
	local byPort = {}
	for n = 0, plugin:parameter_count () - 1 do
		local port = plugin:nth_parameter (n, false)
		if plugin:parameter_is_input (port) and plugin:parameter_is_control (port) then byPort[port] = n end
	end
	return byPort
end

local function ourInsert (track)
	local i = 0
	while true do
		local processor = track:nth_plugin (i)
		if processor:isnil () then return nil end
		local insert = processor:to_insert ()
		if not insert:isnil () and insert:plugin (0):unique_id () == uri then return processor end
		i = i + 1
	end
end

if AudioEngine:set_backend ("None (Dummy)", "", "") == nil then fail ("no Dummy backend") end

if mode == "create" then
	local session = create_session (dir, name, tonumber (os.getenv ("ARDOUR_RATE") or "48000"))
	if not session then fail ("could not create " .. dir) end
	local track = session:new_audio_track (2, 2, nil, 1, "Track", ARDOUR.PresentationInfo.max_order,
	                                       ARDOUR.TrackMode.Normal, true, false):front ()
	local insert = ARDOUR.LuaAPI.new_plugin (session, uri, ARDOUR.PluginType.LV2, "")
	if insert:isnil () then fail ("no LV2 plug-in " .. uri) end
	if not track:add_processor_by_index (insert, 0, nil, true) then fail ("the insert was refused") end
	local byPort = controls (insert)
	for port, value in string.gmatch (os.getenv ("ARDOUR_SET") or "", "(%d+)=(%S+)") do
		local n = byPort[tonumber (port)]
		if n == nil or not ARDOUR.LuaAPI.set_processor_param (insert, n, tonumber (value)) then
			fail ("port " .. port .. " did not take " .. value)
		end
	end
	-- The track's stereo panner would weigh the channels; the test hears the insert alone.
	track:panner_shell ():set_bypassed (true)
	session:save_state ("", false, false, false, false, false)
	close_session ()
elseif mode == "read" then
	local session = load_session (dir, name)
	if not session then fail ("could not load " .. dir) end
	local track = session:route_by_name ("Track")
	if track:isnil () then fail ("no track") end
	local insert = ourInsert (track)
	if insert == nil then fail ("no insert of " .. uri) end
	local ports = {}
	for port in pairs (controls (insert)) do ports[#ports + 1] = port end
	table.sort (ports)
	for _, port in ipairs (ports) do
		local value = ARDOUR.LuaAPI.get_processor_param (insert, controls (insert)[port], false)
		print (string.format ("%d %.9g", port, value))
	end
	print ("end")
	close_session ()
else
	fail ("ARDOUR_MODE must be create or read")
end
quit ()
