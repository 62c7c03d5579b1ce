-- wrk script: renames the task named by TASK_ID before every listing, so that each listing is built
-- afresh rather than answered from the kept copy. Half the requests are the renames.
local task = os.getenv("TASK_ID")
local sent = 0

request = function()
  sent = sent + 1
  if sent % 2 == 0 then
    return wrk.format("GET", "/api/tasks")
  end
  local headers = { ["Content-Type"] = "application/json" }
  for name, value in pairs(wrk.headers) do
    if name ~= "Content-Length" then headers[name] = value end
  end
  return wrk.format("PUT", "/api/tasks/" .. task, headers, '{"title":"Renamed ' .. sent .. '"}')
end
