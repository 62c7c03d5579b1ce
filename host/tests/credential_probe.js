// Test probe: reports the stored session token, then stores one if there was none, or deletes it if there was.
// Two runs in a row show whether the token outlived the first process.
const before = await window.wexlyHost.invoke('credential_get', { key: 'wexly_token' });
if (before === null) {
  await window.wexlyHost.invoke('credential_set', { key: 'wexly_token', value: 'kept-between-runs' });
} else {
  await window.wexlyHost.invoke('credential_delete', { key: 'wexly_token' });
}
return JSON.stringify({ before });
