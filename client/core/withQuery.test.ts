import { describe, expect, it } from 'vitest';
import { withQuery } from './withQuery';

describe('withQuery', () => {
  it.each([
    ['no parameters', {}, '/api/notes'],
    ['only an empty search', { search: '' }, '/api/notes'],
    ['skip 0 is kept', { skip: 0 }, '/api/notes?skip=0'],
    ['missing values are left out', { collection_id: undefined, search: null, limit: 20 }, '/api/notes?limit=20'],
    [
      'order as given, spaces as "+"',
      { collection_id: 'c 1', search: 'a&b c', skip: 5, limit: 10 },
      '/api/notes?collection_id=c+1&search=a%26b+c&skip=5&limit=10',
    ],
  ])('%s', (_case, params, expected) => {
    expect(withQuery('/api/notes', params)).toBe(expected);
  });
});
