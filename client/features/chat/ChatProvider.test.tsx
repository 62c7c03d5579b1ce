import { act, render, renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { AuthProvider, useAuth } from '../../core/session/AuthProvider';
import { ChatProvider, useChat } from './ChatProvider';
import { makeMessageId, makeTimestamp } from './chatStore';

const wrapper = ({ children }: { children: ReactNode }) => (
  <AuthProvider initialToken={null}>
    <ChatProvider>{children}</ChatProvider>
  </AuthProvider>
);
const card = { component: 'task_list', data: [] };

describe('conversation store', () => {
  it('gives entries added in the same millisecond different identifiers', () => {
    vi.spyOn(Date, 'now').mockReturnValue(1700000000000);
    const { result } = renderHook(() => useChat(), { wrapper });
    act(() => {
      for (let i = 0; i < 20; i += 1) result.current.addMessage('user', `m${i}`);
    });
    const ids = result.current.messages.map((m) => m.id);
    expect(new Set(ids).size).toBe(20);
    expect(ids[0]).toMatch(/^1700000000000-[0-9a-z]{6}$/);
    vi.restoreAllMocks();
  });

  it('clears the loading mark on text and sets it again without touching the text', () => {
    const { result } = renderHook(() => useChat(), { wrapper });
    let id = '';
    act(() => {
      id = result.current.addStreamingMessage('assistant');
    });
    expect(result.current.messages[0]).toMatchObject({ content: '', isLoading: true, uiComponents: [] });
    act(() => result.current.updateMessageContent(id, 'Hel'));
    act(() => result.current.appendToMessage(id, 'lo'));
    expect(result.current.messages[0]).toMatchObject({ content: 'Hello', isLoading: false });
    act(() => result.current.setMessageLoading(id, true));
    expect(result.current.messages[0]).toMatchObject({ content: 'Hello', isLoading: true });
  });

  it('gives a plain entry its first card, and ignores identifiers it does not hold', () => {
    const { result } = renderHook(() => useChat(), { wrapper });
    act(() => result.current.addMessage('assistant', 'done'));
    const id = result.current.messages[0].id;
    expect(result.current.messages[0].uiComponents).toBeUndefined();
    act(() => result.current.addUIComponent(id, card));
    expect(result.current.messages[0].uiComponents).toEqual([card]);

    act(() => result.current.clearMessages());
    expect(result.current.hasMessages).toBe(false);
    act(() => {
      result.current.appendToMessage(id, 'late');
      result.current.addUIComponent(id, card);
      result.current.setMessageLoading(id, true);
    });
    expect(result.current.messages).toEqual([]);
    act(() => result.current.addMessage('user', 'hi'));
    expect(result.current.hasMessages).toBe(true);
  });

  it('keeps two interleaved streams apart', () => {
    const { result } = renderHook(() => useChat(), { wrapper });
    let a = '';
    let b = '';
    act(() => {
      a = result.current.addStreamingMessage('assistant');
      b = result.current.addStreamingMessage('assistant');
      // Written in one batch: each change must apply to the latest list.
      result.current.updateMessageContent(a, 'A1');
      result.current.updateMessageContent(b, 'B1');
      result.current.appendToMessage(a, 'A2');
      result.current.appendToMessage(b, 'B2');
    });
    expect(result.current.messages.map((m) => m.content)).toEqual(['A1A2', 'B1B2']);
  });

  it('empties the store and aborts its streams when the session ends', () => {
    vi.stubGlobal('fetch', () => new Promise(() => undefined));
    const signedIn = ({ children }: { children: ReactNode }) => (
      <AuthProvider initialToken="tok">
        <ChatProvider>{children}</ChatProvider>
      </AuthProvider>
    );
    const { result } = renderHook(() => ({ chat: useChat(), auth: useAuth() }), { wrapper: signedIn });
    let stream: ReturnType<typeof result.current.chat.trackStream> | undefined;
    let finished: ReturnType<typeof result.current.chat.trackStream> | undefined;
    act(() => {
      result.current.chat.addMessage('user', 'my secret plans');
      result.current.chat.addStreamingMessage('assistant');
      stream = result.current.chat.trackStream();
      finished = result.current.chat.trackStream();
      finished.release();
    });
    act(() => result.current.auth.logout());
    expect(result.current.chat.messages).toEqual([]);
    expect(stream?.signal.aborted).toBe(true);
    expect(finished?.signal.aborted).toBe(false);
    vi.unstubAllGlobals();
  });

  it('fails when used outside the provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const Probe = () => <>{useChat().messages.length}</>;
    expect(() =>
      render(<Probe />, { wrapper: ({ children }) => <AuthProvider initialToken={null}>{children}</AuthProvider> }),
    ).toThrow('useChat must be used within a ChatProvider');
    vi.restoreAllMocks();
  });

  it('writes timestamps as two-digit hour and minute with the day period', () => {
    expect(makeTimestamp(new Date(2026, 0, 1, 9, 5))).toBe('09:05 AM');
    expect(makeTimestamp(new Date(2026, 0, 1, 14, 45))).toBe('02:45 PM');
    expect(makeMessageId(5, () => 0.999)).toBe('5-zzzzzz');
  });
});
