import { describe, expect, it } from 'vitest';
import { integrationTitle } from './integrations';

describe('integrationTitle', () => {
  it.each([
    ['github', 'GitHub'],
    ['google_workspace', 'Google Workspace'],
    ['outlook', 'Outlook'],
    ['my_own_tool', 'My Own_tool'],
    ['', ''],
  ])('%j shows as %j', (name, title) => {
    expect(integrationTitle(name)).toBe(title);
  });
});
