// "Quick Actions": three shortcuts to the screens where work starts.
import { Icon } from '../../ui/Icon';

const actions = [
  {
    label: 'Create New Task',
    icon: 'add_task',
    path: '/tasks',
    look: 'border-gold/20 bg-gold/10 text-gold hover:bg-gold/20',
  },
  {
    label: 'Write a Note',
    icon: 'edit_note',
    path: '/notes',
    look: 'border-white/5 bg-white/5 text-gray-300 hover:bg-white/10',
  },
  {
    label: 'Ask Wexly AI',
    icon: 'chat',
    path: '/chat',
    look: 'border-white/5 bg-white/5 text-gray-300 hover:bg-white/10',
  },
];

export function QuickActions({ onGo }: { onGo: (path: string) => void }) {
  return (
    <section aria-labelledby="quick-actions" className="rounded-2xl border border-white/5 bg-card-bg p-6">
      <h2 id="quick-actions" className="mb-4 font-serif text-xl text-white">
        Quick Actions
      </h2>
      <div className="space-y-3">
        {actions.map((action) => (
          <button
            key={action.label}
            type="button"
            onClick={() => onGo(action.path)}
            className={`flex w-full items-center gap-3 rounded-xl border px-4 py-3 text-sm font-medium transition ${action.look}`}
          >
            <Icon name={action.icon} size={20} />
            {action.label}
          </button>
        ))}
      </div>
    </section>
  );
}
