-- Stops a board's autoboot (U-Boot and the like) and prints its environment.
--   Vantrel64 --script examples/autoboot_env.lua --exit-after 60 -b 115200 /dev/ttyUSB0
-- Start it, then reset or power the board. Exit status: 0 with the
-- environment printed, 4 when no prompt came (1: an error in this script,
-- 2: the time limit of --exit-after).

local prompt = "=> "      -- the boot loader's prompt
local stop_key = " "      -- what stops its countdown

-- The countdown may have gone by already: then the prompt will do.
if expect("Hit any key to stop autoboot", 30000) then
  send(stop_key)
else
  send("\r")
end
if not expect(prompt, 3000) then
  log("no prompt " .. string.format("%q", prompt) .. " from the board")
  exit(4)
end
send("printenv\r")
local _, environment = expect("printenv\r\n(.-)\r\n" .. prompt, 5000)
if environment == nil then
  log("printenv gave no prompt after it")
  exit(4)
end
for line in environment:gmatch("[^\r\n]+") do
  log(line)
end
exit(0)
