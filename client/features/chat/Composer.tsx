// The message box at the foot of the chat: a text area that grows to 128 pixels, the model
// selector, two quiet buttons and the round send button.
import { useLayoutEffect, useRef, useState } from 'react';
import { Icon } from '../../ui/Icon';

const MAX_HEIGHT_PX = 128;

export const MODELS = [
  { value: 'gemini-3-flash', label: 'Gemini 3 Flash' },
  { value: 'gemini-3-pro', label: 'Gemini 3 Pro' },
] as const;

type ComposerProps = {
  text: string;
  onText: (text: string) => void;
  sending: boolean;
  onSend: () => void;
};

export function Composer({ text, onText, sending, onSend }: ComposerProps) {
  const [model, setModel] = useState<string>(MODELS[0].value);
  const area = useRef<HTMLTextAreaElement>(null);

  // Back to one row first, so that the box also shrinks when text is removed.
  useLayoutEffect(() => {
    const field = area.current;
    if (!field) return;
    field.style.height = 'auto';
    field.style.height = `${Math.min(field.scrollHeight, MAX_HEIGHT_PX)}px`;
  }, [text]);

  return (
    <div className="shrink-0 border-t border-white/5 px-4 pt-4 md:pb-4">
      <div className="group relative mx-auto max-w-3xl">
        <div className="pointer-events-none absolute -inset-0.5 rounded-2xl bg-linear-to-r from-copper to-primary opacity-20 blur transition group-focus-within:opacity-60 group-hover:opacity-40" />
        <div className="relative rounded-2xl border border-copper/50 bg-[#141416] p-3 transition focus-within:border-copper focus-within:ring-1 focus-within:ring-copper">
          <textarea
            ref={area}
            rows={1}
            aria-label="Message"
            placeholder="Ask Wexly anything..."
            value={text}
            onChange={(event) => onText(event.target.value)}
            onKeyDown={(event) => {
              if (event.key !== 'Enter' || event.shiftKey || event.nativeEvent.isComposing) return;
              event.preventDefault();
              onSend();
            }}
            className="block max-h-32 w-full resize-none overflow-y-auto bg-transparent px-1 text-sm text-ink placeholder-white/30 outline-none"
          />
          <div className="mt-2 flex items-center justify-between gap-2">
            <div className="flex items-center gap-2 text-muted">
              <label className="relative flex items-center">
                <span className="sr-only">Model</span>
                <select
                  value={model}
                  onChange={(event) => setModel(event.target.value)}
                  className="appearance-none bg-transparent pr-5 text-xs text-ink/80 outline-none"
                >
                  {MODELS.map((option) => (
                    <option key={option.value} value={option.value}>
                      {option.label}
                    </option>
                  ))}
                </select>
                <Icon name="expand_more" size={16} className="pointer-events-none absolute right-0" />
              </label>
              <span className="h-4 w-px bg-white/10" />
              <QuietButton icon="attach_file" label="Attach file" />
              <QuietButton icon="mic" label="Voice Input" />
            </div>
            <div className="flex items-center gap-3">
              <span className="hidden font-mono text-[10px] text-muted md:inline">Enter</span>
              <button
                type="button"
                aria-label="Send"
                disabled={sending}
                onClick={onSend}
                className="flex size-9 items-center justify-center rounded-full bg-primary text-black transition hover:bg-primary-hover disabled:cursor-not-allowed disabled:opacity-60"
              >
                <Icon name={sending ? 'hourglass_empty' : 'arrow_upward'} size={20} />
              </button>
            </div>
          </div>
        </div>
      </div>
    </div>
  );
}

function QuietButton({ icon, label }: { icon: string; label: string }) {
  return (
    <button
      type="button"
      title={label}
      aria-label={label}
      className="flex size-7 items-center justify-center rounded-md transition hover:bg-white/5 hover:text-white"
    >
      <Icon name={icon} size={18} />
    </button>
  );
}
