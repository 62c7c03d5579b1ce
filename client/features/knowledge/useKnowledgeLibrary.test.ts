import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { emitChange } from '../../testing/fakeChangeStream';
import { deferred, jsonResponse, fakeService } from '../../testing/fakeFetch';
import type { Document } from './knowledgeRecords';
import { libraryRequest } from './libraryRequest';
import { useKnowledgeLibrary } from './useKnowledgeLibrary';

const documents: Document[] = Array.from({ length: 80 }, (_, i) => ({
  id: `d${i}`,
  title: `Doc ${i}`,
  content: 'Text.',
  type: 'markdown',
  category: 'Engineering',
  views: 0,
  created_at: '2025-01-01T10:00:00Z',
  updated_at: '2025-01-02T10:00:00Z',
  revision: 1,
}));
const summaries = (listed: Document[]) =>
  listed.map(({ content, ...rest }) => ({ ...rest, content_length: content.length }));

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

it('keeps a large library listed while it reloads after a change, then shows the new list', async () => {
  let reload: ((answer: Response) => void) | null = null;
  let listings = 0;
  fakeService({
    'GET /api/knowledge/summaries': () => {
      listings += 1;
      if (listings === 1) return jsonResponse(200, summaries(documents));
      return new Promise<Response>((resolve) => (reload = resolve));
    },
    'DELETE /api/knowledge/documents/d0': () => new Response(null, { status: 204 }),
  });
  // Every list the hook has handed to the screen, render by render.
  const shown: number[] = [];
  const { result } = renderHook(() => {
    const library = useKnowledgeLibrary();
    shown.push(library.items.length);
    return library;
  });
  await waitFor(() => expect(result.current.items).toHaveLength(80));

  let removed: Promise<boolean> = Promise.resolve(false);
  act(() => {
    removed = result.current.remove('d0');
  });
  await waitFor(() => expect(reload).not.toBeNull());
  expect(result.current.items).toHaveLength(80);
  expect(result.current.listed).toBe(true);

  await act(async () => {
    reload!(jsonResponse(200, summaries(documents.slice(1))));
    await removed;
  });
  await waitFor(() => expect(result.current.items).toHaveLength(79));
  expect(result.current.overview.figures.total).toBe(79);
  expect(shown.slice(shown.indexOf(80))).not.toContain(0);
});

it('shows the figures of a large library that came in before the first draw at once, then its documents', async () => {
  const { requests } = fakeService({
    'GET /api/knowledge/summaries': () => jsonResponse(200, summaries(documents)),
  });
  await libraryRequest.begin();
  const { result } = renderHook(() => useKnowledgeLibrary());
  // The first draw: the figures, without a load in between.
  expect(result.current.loading).toBe(false);
  expect(result.current.overview.figures.total).toBe(80);
  expect(result.current.listed).toBe(false);
  await waitFor(() => expect(result.current.items).toHaveLength(80));
  expect(requests).toHaveLength(1);
});

it('draws only the newest of two overlapping reloads after changes made elsewhere, whichever answers last', async () => {
  const reloads: ReturnType<typeof deferred<Response>>[] = [];
  let reads = 0;
  fakeService({
    'GET /api/knowledge/summaries': () => {
      if (reads++ === 0) return jsonResponse(200, summaries(documents));
      reloads.push(deferred<Response>());
      return reloads.at(-1)!.promise;
    },
  });
  const { result } = renderHook(() => useKnowledgeLibrary());
  await waitFor(() => expect(result.current.items).toHaveLength(80));
  act(() => emitChange({ kind: 'document', id: 'new1', op: 'created', revision: 1 }));
  await waitFor(() => expect(reloads).toHaveLength(1));
  act(() => emitChange({ kind: 'document', id: 'new2', op: 'created', revision: 1 }));
  await waitFor(() => expect(reloads).toHaveLength(2));
  await act(async () => reloads[1].resolve(jsonResponse(200, summaries(documents.slice(2)))));
  await waitFor(() => expect(result.current.items).toHaveLength(78));
  await act(async () => reloads[0].resolve(jsonResponse(200, summaries(documents.slice(1)))));
  await act(() => new Promise((resolve) => setTimeout(resolve, 100)));
  expect(result.current.items).toHaveLength(78);
});
