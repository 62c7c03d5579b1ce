// The user's preference record, one per user.

export interface Settings {
  notifications: boolean;
  auto_save: boolean;
  theme: string;
  language: string;
  ai_model: string;
  ai_temperature: number;
}
