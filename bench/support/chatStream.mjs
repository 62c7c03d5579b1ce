// One streamed chat question to the service on a connection of its own. `onText` sees the text
// so far and the milliseconds since sending as each piece arrives; resolves when the answer ends.
import http from 'node:http';

export function streamChat({ base, apiKey, token }, content, onText = () => {}) {
  return new Promise((resolve, reject) => {
    const body = JSON.stringify({ role: 'user', content });
    const started = process.hrtime.bigint();
    const req = http.request(
      `${base}/api/chat/conversations?stream=true`,
      {
        method: 'POST',
        agent: false,
        headers: {
          'Content-Type': 'application/json',
          'Content-Length': Buffer.byteLength(body),
          'X-API-Key': apiKey,
          Authorization: `Bearer ${token}`,
        },
      },
      (res) => {
        let text = '';
        res.setEncoding('utf8');
        res.on('data', (chunk) => {
          text += chunk;
          onText(text, Number(process.hrtime.bigint() - started) / 1e6);
        });
        res.on('end', () =>
          res.statusCode === 200 && text.includes('data: [DONE]')
            ? resolve(text)
            : reject(new Error(`status ${res.statusCode}: ${text.slice(0, 200)}`)),
        );
      },
    );
    req.on('error', reject);
    req.end(body);
  });
}
