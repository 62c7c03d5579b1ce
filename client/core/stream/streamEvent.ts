// Turns one parsed JSON payload into a typed stream event, or null when it carries nothing usable.
import type { StreamEvent } from '../shapes';

const text = (value: unknown): string | undefined => (typeof value === 'string' ? value : undefined);

export function toStreamEvent(value: unknown): StreamEvent | null {
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return null;
  const record = value as Record<string, unknown>;
  switch (record.type) {
    case 'conversation':
      return { type: 'conversation', conversation_id: text(record.conversation_id) };
    case 'status':
      return { type: 'status', status: text(record.status), content: text(record.content) };
    case 'token':
      return { type: 'token', content: text(record.content) };
    case 'error':
      return { type: 'error', content: text(record.content) };
    case 'ui': {
      const component = text(record.component);
      // A card needs both its name and its records.
      if (!component || record.data === undefined || record.data === null) return null;
      return { type: 'ui', component, data: record.data };
    }
    default:
      return null;
  }
}
