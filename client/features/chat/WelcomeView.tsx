// What an empty conversation shows: the assistant's picture, a greeting and four suggestions.
import { Icon } from '../../ui/Icon';

export const SUGGESTIONS = [
  { icon: 'analytics', title: 'Analyze Data', description: 'Get insights from your datasets' },
  { icon: 'code', title: 'Write Code', description: 'Generate and review code snippets' },
  { icon: 'edit_note', title: 'Draft Content', description: 'Create documents and emails' },
  { icon: 'lightbulb', title: 'Brainstorm', description: 'Explore ideas and solutions' },
] as const;

export function WelcomeView({ onSuggestion }: { onSuggestion: (title: string) => void }) {
  return (
    <div className="mx-auto flex w-full max-w-2xl flex-col items-center py-8 text-center">
      <img src="/wexly_neu.png" alt="AI Agent" className="mb-6 size-24 object-contain sm:size-32" />
      <h2 className="mb-2 font-serif text-2xl text-white sm:text-3xl">Where should we begin?</h2>
      <p className="mb-8 text-sm text-muted">Ask me anything or use the demo button to see how I work.</p>
      <div className="grid w-full grid-cols-1 gap-3 sm:grid-cols-2">
        {SUGGESTIONS.map((suggestion) => (
          <button
            key={suggestion.title}
            type="button"
            onClick={() => onSuggestion(suggestion.title)}
            className="group flex items-start gap-3 rounded-xl border border-white/5 bg-card-bg p-4 text-left transition hover:border-primary/30"
          >
            <Icon name={suggestion.icon} size={22} className="text-primary" />
            <span>
              <span className="block text-sm font-medium text-white group-hover:text-primary">{suggestion.title}</span>
              <span className="block text-xs text-muted">{suggestion.description}</span>
            </span>
          </button>
        ))}
      </div>
    </div>
  );
}
