-- Pastes a BASIC program, runs it and checks what it prints.
--   Vantrel64 --script examples/basic_run.lua --exit-after 60 -b 115200 /dev/ttyUSB0
-- Exit status: 0 when the board printed what was expected, 3 when it printed
-- something else, 4 when it gave no prompt (1: an error in this script,
-- 2: the time limit of --exit-after). The demo device runs it too.

local folder = arg[0]:match("^(.*/)") or ""
local program = folder .. "hello.bas"
local expected = "HELLO FROM A SCRIPT\r\n42\r\n"
local prompt = "> "

send("\r")
if not expect(prompt, 3000) then
  log("no prompt from the board")
  exit(4)
end
send("NEW\r")
expect(prompt, 3000)
paste(program)  -- returns once the last line has gone
expect(prompt, 3000)
send("RUN\r")
local _, printed = expect("RUN\r\n(.-)" .. prompt, 10000)
if printed == nil then
  log("RUN gave no prompt after it")
  exit(4)
end
if printed ~= expected then
  log("RUN printed: " .. printed:gsub("\r\n", " | "))
  exit(3)
end
log("RUN printed what was expected")
exit(0)
