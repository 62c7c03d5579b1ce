-- wrk script: POST a new task into the column named by the COLUMN_ID environment variable.
local column = os.getenv("COLUMN_ID")
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/json"
wrk.body = '{"title":"Bench task","description":"Created by the benchmark","column_id":"' .. column ..
  '","priority":"medium","status":"pending","due_date":"2026-03-05"}'
