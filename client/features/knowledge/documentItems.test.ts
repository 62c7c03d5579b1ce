import { describe, expect, it } from 'vitest';
import {
  createRequest,
  filterDocuments,
  libraryFigures,
  relativeLabel,
  searchEntries,
  sizeLabel,
  toDocumentItem,
  toDocumentItems,
  toSummaryItems,
} from './documentItems';
import { downloadName } from './documentFile';
import { documentListPath } from './knowledgeService';
import type { Document, DocumentItem } from './knowledgeRecords';

const now = new Date('2026-03-20T12:00:00Z');
const daysAgo = (days: number) => new Date(now.getTime() - days * 86_400_000).toISOString();

function doc(changes: Partial<Document> = {}): Document {
  return {
    id: 'd1',
    title: 'Runbook',
    content: 'restart',
    type: 'text',
    created_at: '2025-03-05T10:00:00Z',
    updated_at: now.toISOString(),
    revision: 1,
    ...changes,
  };
}

describe('toDocumentItem', () => {
  it.each([
    ['markdown', 'Markdown', 'description'],
    ['text', 'Text', 'note'],
    ['pdf', 'Pdf', 'picture_as_pdf'],
    ['url', 'Url', 'link'],
    ['code', 'Code', 'code'],
    ['video', 'Video', 'description'],
    ['constructor', 'Constructor', 'description'],
  ])('type %s reads %s with the glyph %s', (type, shown, icon) => {
    const item = toDocumentItem(doc({ type }), now);
    expect([item.type, item.icon]).toEqual([shown, icon]);
  });

  it.each([
    [0, '0 KB'],
    [511, '0 KB'],
    [512, '1 KB'],
    [1535, '1 KB'],
    [1536, '2 KB'],
  ])('%i characters are %s', (length, size) => {
    expect(sizeLabel('x'.repeat(length))).toBe(size);
  });

  it('fills absent members with their defaults and keeps the rest', () => {
    const bare = toDocumentItem(doc({ category: '', author: undefined, tags: null, views: undefined }), now);
    expect(bare).toMatchObject({ category: 'General', author: 'Unknown', tags: [], views: 0, date: 'Mar 5, 2025' });
    const full = toDocumentItem(doc({ category: 'Design', author: 'Ana', tags: ['ui'], views: 4 }), now);
    expect(full).toMatchObject({ category: 'Design', author: 'Ana', tags: ['ui'], views: 4 });
  });

  it('writes "Unknown date" for a creation or change time that cannot be read', () => {
    const item = toDocumentItem(doc({ created_at: 'yesterday', updated_at: '' }), now);
    expect([item.date, item.lastModified]).toEqual(['Unknown date', 'Unknown date']);
  });

  it('refuses a listing that is not a list, or a document without a type or content', () => {
    expect(() => toDocumentItems({ items: [] }, now)).toThrow();
    expect(() => toDocumentItems([doc(), { ...doc(), content: undefined }], now)).toThrow();
    expect(() => toDocumentItems([{ ...doc(), type: null }], now)).toThrow();
    expect(toDocumentItems([doc({ id: 'b' }), doc({ id: 'a' })], now).map((i) => i.id)).toEqual(['b', 'a']);
  });

  it('reads a summary as its document, the text left for later and its length giving the size', () => {
    const { content, ...rest } = doc({ content: 'x'.repeat(1536), category: 'Design', tags: ['ui'], views: 3 });
    const [summarised] = toSummaryItems([{ ...rest, content_length: content.length }], now);
    const { content: text, ...whole } = toDocumentItem({ ...rest, content }, now);
    expect(text).toBe(content);
    expect(summarised).toEqual(whole);
    expect(summarised.size).toBe('2 KB');
    expect(() => toSummaryItems([rest], now)).toThrow();
    expect(() => toSummaryItems({}, now)).toThrow();
  });
});

describe('relativeLabel', () => {
  it.each([
    ['a moment ago', daysAgo(0.01), 'Today'],
    ['23 hours ago', daysAgo(23 / 24), 'Today'],
    ['1 day', daysAgo(1), '1 day ago'],
    ['3 days', daysAgo(3), '3 days ago'],
    ['7 days', daysAgo(7), '1 weeks ago'],
    ['10 days', daysAgo(10), '1 weeks ago'],
    ['29 days', daysAgo(29), '4 weeks ago'],
    ['30 days', daysAgo(30), new Date(daysAgo(30)).toLocaleDateString()],
    ['an hour ahead of this clock', daysAgo(-1 / 24), 'Today'],
    ['three days ahead', daysAgo(-3), 'Today'],
  ])('%s: %s', (_case, updatedAt, label) => {
    expect(relativeLabel(updatedAt, now)).toBe(label);
  });
});

describe('filterDocuments', () => {
  const items: DocumentItem[] = [
    toDocumentItem(doc({ id: 'a', title: 'API Keys', category: 'Engineering', tags: ['Security'] }), now),
    toDocumentItem(doc({ id: 'b', title: 'Brand', category: 'product', content: 'secret plans' }), now),
    toDocumentItem(doc({ id: 'c', title: 'Onboarding', category: 'Product', tags: ['people'] }), now),
  ];
  it.each([
    ['', 'all', ['a', 'b', 'c']],
    ['api', 'all', ['a']],
    ['CURI', 'all', ['a']],
    ['secret', 'all', []],
    [' api', 'all', []],
    ['', 'Product', ['c']],
    ['o', 'Product', ['c']],
    ['', 'Design', []],
  ] as const)('search %j in %s shows %j', (search, category, ids) => {
    expect(filterDocuments(searchEntries(items), search, category).map((item) => item.id)).toEqual(ids);
  });
});

it('counts contributors by author, every document without one as one "Unknown"', () => {
  const items = [
    doc({ id: '1', author: 'Ana' }),
    doc({ id: '2', author: 'Ana', views: 3 }),
    doc({ id: '3' }),
    doc({ id: '4', author: '' }),
    doc({ id: '5', author: 'Bo', updated_at: daysAgo(2), views: 2 }),
  ].map((d) => toDocumentItem(d, now));
  expect(libraryFigures(items)).toEqual({ total: 5, views: 5, contributors: 3, updatedToday: 4 });
});

it('sends the form as typed, with trimmed non-empty tags, the author "User" and the size', () => {
  const form = { title: '  ', content: 'x'.repeat(600), type: 'code', category: 'Ops', tags: ' ,a , b,,  c d ,' };
  expect(createRequest(form)).toEqual({
    title: '  ',
    content: form.content,
    type: 'code',
    category: 'Ops',
    author: 'User',
    tags: ['a', 'b', 'c d'],
    file_size: '1 KB',
  });
});

it.each([
  [{}, '/api/knowledge/documents'],
  [{ search: '', doc_type: '' }, '/api/knowledge/documents'],
  [{ skip: 0, limit: 0 }, '/api/knowledge/documents?skip=0&limit=0'],
  [
    { limit: 5, search: 'a b', doc_type: 'pdf', skip: 2 },
    '/api/knowledge/documents?search=a+b&doc_type=pdf&skip=2&limit=5',
  ],
])('the listing path of %j is %s', (query, path) => {
  expect(documentListPath(query)).toBe(path);
});

describe('downloadName', () => {
  it.each([
    ['Style guide', 'markdown', '', 'Style guide.md'],
    ['Notes', 'text', '', 'Notes.txt'],
    ['Export', 'pdf', '', 'Export.txt'],
    ['deploy.py', 'code', 'print(1)', 'deploy.py'],
    ['Deploy', 'code', '#!/usr/bin/env python3\nprint(1)', 'Deploy.py'],
    ['Helpers', 'code', 'const add = (a, b) => a + b;', 'Helpers.js'],
    ['Main', 'code', '#include <cstdio>\nint main() {}', 'Main.cpp'],
    ['Mystery', 'code', 'whatever this is', 'Mystery.txt'],
    ['Guide.md', 'markdown', '', 'Guide.md'],
    ['../../etc/passwd', 'text', '', '-..-etc-passwd.txt'],
    ['a:b*c?"d"<e>|f', 'text', '', 'a-b-c-d-e-f.txt'],
    ['   ', 'text', '', 'document.txt'],
    ['Version 1.2', 'code', 'x', 'Version 1.2.txt'],
  ])('%j of type %s, content %j, saves as %j', (title, type, content, name) => {
    expect(downloadName(toDocumentItem(doc({ title, type, content }), now))).toBe(name);
  });
});
